import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { DragDropEvent, listen, type DragDropPayload, type UnlistenFn } from '../../lib/bridge';
import { useAppStore } from '../../store/app-store';

// The shell's file drags over the window. While the settings modal is open they change
// nothing, so a drop onto the modal loads nothing.
export function useDragDrop(onDrop: (paths: string[]) => void): boolean {
  const [isDragging, setIsDragging] = useState(false);
  const visible = useAppStore((state) => state.visible);
  // The listeners are registered once; these always hold the latest values.
  const visibleRef = useRef(visible);
  const onDropRef = useRef(onDrop);
  useLayoutEffect(() => {
    visibleRef.current = visible;
    onDropRef.current = onDrop;
  });

  useEffect(() => {
    const registrations = Promise.allSettled([
      listen(DragDropEvent.ENTER, () => {
        if (!visibleRef.current) setIsDragging(true);
      }),
      listen<DragDropPayload>(DragDropEvent.DROP, (event) => {
        if (visibleRef.current) return;
        setIsDragging(false);
        onDropRef.current(event.payload?.paths ?? []);
      }),
      listen(DragDropEvent.LEAVE, () => {
        if (!visibleRef.current) setIsDragging(false);
      }),
    ]);
    return () => {
      // Each listener is removed once its registration has answered; a refused one has
      // nothing to remove.
      void registrations.then((outcomes) => {
        for (const outcome of outcomes) {
          if (outcome.status === 'fulfilled') (outcome.value as UnlistenFn)();
        }
      });
    };
  }, []);

  return isDragging;
}
