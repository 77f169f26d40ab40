import { useVirtualizer } from '@tanstack/react-virtual';
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type RefObject,
} from 'react';
import type { FileInfo } from '../naming/file-info';
import type { FileRows } from '../naming/file-rows';
import { useLatest } from '../../lib/use-latest';
import { movedIndex, samePaths } from './moved-index';

// A one-line compact row: a 20 px line and 4 px above and below. Rows are measured once drawn.
const ROW_ESTIMATE = 28;
// The header before it is measured: a 40 px row and the toolkit's 5 px gap.
const HEADER_ESTIMATE = 45;
// Bottom part of the scrolling area that the fade hides.
const FADE_HEIGHT = 40;
// Rows drawn beyond each edge of the view. A brisk wheel moves the view by several hundred
// pixels between two frames; this many one-line rows cover that before they are drawn.
const OVERSCAN = 30;
// A new table first draws the rows in view and a few more; the rest of the margin, which only a
// scroll can bring into view, follows once those are on the screen, so that they come sooner.
const FIRST_OVERSCAN = 2;
const INITIAL_RECT = { width: 0, height: typeof window === 'undefined' ? 0 : window.innerHeight };

export interface TableWindow {
  scroller: RefObject<HTMLDivElement | null>;
  header: RefObject<HTMLTableSectionElement | null>;
  rows: { file: FileInfo; index: number }[];
  // Heights of the empty rows that stand for the rows above and below the drawn ones.
  before: number;
  after: number;
  selectedKey: string | null;
  measure: (row: HTMLTableRowElement | null) => void;
  select: (key: string) => void;
  move: (event: KeyboardEvent) => void;
  // The focus leaving the table, and a pointer pressed in it, end a keyboard move's hold on it.
  leave: (event: FocusEvent) => void;
  press: () => void;
}

// Keys of the rows: their places, counted from a base of their own for each list of paths. The
// function stays the same while a new list holds the same paths, so that their measured heights
// are not worked out again for each new rule; rows of other paths start unmeasured. Numbers,
// not the paths: a new list looks up the key of every row, and each path would be hashed.
const LIST_KEYS = 2 ** 32;

function useRowKeys(files: FileRows) {
  const last = useRef<{ paths: readonly string[]; key: (i: number) => number }>(null);
  const lists = useRef(0);
  if (!last.current || !samePaths(last.current.paths, files.paths)) {
    const base = lists.current++ * LIST_KEYS;
    last.current = { paths: files.paths, key: (i: number) => base + i };
  }
  last.current.paths = files.paths;
  return last.current.key;
}

function drawnRows(files: FileRows, items: readonly { index: number }[]) {
  const rows: { file: FileInfo; index: number }[] = [];
  for (const { index } of items) {
    const file = files.at(index);
    if (file) rows.push({ file, index });
  }
  return rows;
}

// The margin of rows to draw: small until two frames have passed since the table appeared, so
// the rows in view have been painted, then the whole margin.
function useFullMarginAfterPaint() {
  const [overscan, setOverscan] = useState(FIRST_OVERSCAN);
  useEffect(() => {
    if (overscan === OVERSCAN) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => {
        frame = 0;
        timer = setTimeout(() => setOverscan(OVERSCAN));
      });
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [overscan]);
  return overscan;
}

// The rows in view of a table of `files`, its selection (the path of one row, kept over new
// lists) and the keyboard moves over the whole list. The focus follows a keyboard move.
export function useTableWindow(
  files: FileRows,
  onSelectedKeyChange: (key: string | null) => void,
): TableWindow {
  const scroller = useRef<HTMLDivElement>(null);
  const header = useRef<HTMLTableSectionElement>(null);
  const [headerHeight, setHeaderHeight] = useState(HEADER_ESTIMATE);
  const [selectedKey, setSelectedKey] = useState<string | null>(null);
  const focusKey = useRef<string | null>(null);
  const getItemKey = useRowKeys(files);
  // Handlers read the listing through this, so that none holds the listing of its render.
  const list = useLatest(files);
  const overscan = useFullMarginAfterPaint();

  const virtualizer = useVirtualizer({
    count: files.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_ESTIMATE,
    getItemKey,
    overscan,
    paddingStart: headerHeight,
    scrollPaddingStart: headerHeight,
    scrollPaddingEnd: FADE_HEIGHT,
    // The area is measured only once it is on the page; until then the window's height stands
    // for it, so the first drawing already holds the rows of the whole view and is not drawn
    // again with more of them at once.
    initialRect: INITIAL_RECT,
  });

  useLayoutEffect(() => {
    const element = header.current;
    if (!element) return;
    const measure = () => setHeaderHeight(element.offsetHeight || HEADER_ESTIMATE);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  // A row reached by the keyboard takes the focus once it is drawn, and again when it is drawn
  // anew (a focused row that leaves the page leaves the focus on the page's body), as long as
  // the focus has not gone elsewhere.
  useLayoutEffect(() => {
    const key = focusKey.current;
    const element = scroller.current;
    const body = element?.querySelector('tbody');
    if (key === null || !element || !body) return;
    const active = document.activeElement;
    if (active && active !== document.body && !element.contains(active)) return;
    for (const row of body.rows) {
      if (row.dataset.key === key) {
        if (active !== row) row.focus({ preventScroll: true });
        return;
      }
    }
  });
  const leave = useCallback((event: FocusEvent) => {
    const next = event.relatedTarget;
    if (next instanceof Node && !scroller.current?.contains(next)) focusKey.current = null;
  }, []);
  const press = useCallback(() => {
    focusKey.current = null;
  }, []);

  const current = useRef({ selectedKey, onSelectedKeyChange });
  useLayoutEffect(() => {
    current.current = { selectedKey, onSelectedKeyChange };
  });
  const choose = useCallback((key: string | null) => {
    current.current.selectedKey = key;
    setSelectedKey(key);
    current.current.onSelectedKeyChange(key);
  }, []);
  // A click on the selected row clears the selection.
  const select = useCallback(
    (key: string) => choose(current.current.selectedKey === key ? null : key),
    [choose],
  );

  // No closure of this function may name `files`: they all share one scope, and the callbacks
  // above outlive the render that made them.
  const move = (event: KeyboardEvent) => {
    const element = scroller.current;
    const files = list.current;
    if (!element || event.altKey || event.metaKey || event.ctrlKey || event.shiftKey) return;
    const index = selectedKey === null ? -1 : files.indexOfPath(selectedKey);
    const view = element.clientHeight - headerHeight - FADE_HEIGHT;
    const from = virtualizer.measurementsCache[Math.max(0, index)];
    const rowAt = (offset: number) => virtualizer.getVirtualItemForOffset(offset)?.index ?? 0;
    const page = from
      ? { up: index - rowAt(from.start - view), down: rowAt(from.start + view) - index }
      : { up: 1, down: 1 };
    const next = movedIndex(event.key, index, files.length, page);
    const key = next === undefined ? undefined : files.paths[next];
    if (next === undefined || key === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    focusKey.current = key;
    choose(key);
    virtualizer.scrollToIndex(next);
  };

  const items = virtualizer.getVirtualItems();
  const first = items[0];
  const last = items[items.length - 1];
  return {
    scroller,
    header,
    rows: drawnRows(files, items),
    before: first ? first.start - headerHeight : 0,
    after: last ? virtualizer.getTotalSize() - last.end : 0,
    selectedKey,
    measure: virtualizer.measureElement,
    select,
    move,
    leave,
    press,
  };
}
