import { useLayoutEffect, useRef, useState } from 'react';

export interface CursorBox {
  left: number;
  top: number;
  width: number;
}

// The line under 80 % of the selected title, at its bottom edge. Offsets, not client boxes: the
// modal's opening animation scales everything for a moment.
function cursorBox(tab: HTMLElement): CursorBox {
  const list = tab.offsetParent as HTMLElement | null;
  const listLeft = list?.offsetLeft ?? 0;
  const listTop = list?.offsetTop ?? 0;
  return {
    left: listLeft + tab.offsetLeft + tab.offsetWidth * 0.1,
    top: listTop + tab.offsetTop + tab.offsetHeight - 2,
    width: tab.offsetWidth * 0.8,
  };
}

// Follows the selected tab of the tab set inside the returned ref's element, also when a title
// changes width (a language switch) and moves the selected one along.
export function useTabCursor(selectedKey: string) {
  const ref = useRef<HTMLDivElement>(null);
  const [box, setBox] = useState<CursorBox | null>(null);

  useLayoutEffect(() => {
    const tab = ref.current?.querySelector<HTMLElement>(`[role="tab"][data-key="${selectedKey}"]`);
    if (!tab) return;
    const measure = () => setBox(cursorBox(tab));
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(tab);
    if (tab.offsetParent) observer.observe(tab.offsetParent);
    return () => observer.disconnect();
  }, [selectedKey]);

  return { ref, box };
}
