import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { DragDropEvent, listen, type DragDropPayload, type UnlistenFn } from '../../lib/bridge';
import { useAppStore } from '../../store/app-store';

// The shell's file drags over the window. While the settings modal is open they change
// nothing, so a drop onto the modal loads nothing. The modal's flag is read from the store as
// each event arrives: subscribing to it would draw the whole frame again at every opening.
const modalVisible = () => useAppStore.getState().visible;

export function useDragDrop(onDrop: (paths: string[]) => void): boolean {
  const [isDragging, setIsDragging] = useState(false);
  // The listeners are registered once; this always holds the latest callback.
  const onDropRef = useRef(onDrop);
  useLayoutEffect(() => {
    onDropRef.current = onDrop;
  });

  useEffect(() => {
    const registrations = Promise.allSettled([
      listen(DragDropEvent.ENTER, () => {
        if (!modalVisible()) setIsDragging(true);
      }),
      listen<DragDropPayload>(DragDropEvent.DROP, (event) => {
        if (modalVisible()) return;
        setIsDragging(false);
        onDropRef.current(event.payload?.paths ?? []);
      }),
      listen(DragDropEvent.LEAVE, () => {
        if (!modalVisible()) setIsDragging(false);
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
