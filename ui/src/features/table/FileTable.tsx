import {
  cn,
  Table,
  TableBody,
  TableCell,
  TableColumn,
  TableHeader,
  TableRow,
  type Selection,
} from '@heroui/react';
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { FileInfo } from '../naming/file-info';
import { ExifStatusCell } from './ExifStatusCell';
import { FADE_HEIGHT, scrollTopFor } from './scroll-to-row';
import { movedIndex, visibleRows } from './visible-rows';

// Compact rows: 20 px lines and 4 px above and below. Rows keep to one line (a long name is
// cut short), so every row has this height.
const ROW_HEIGHT = 28;
// The header's height before it is measured: a 40 px row and the toolkit's 5 px gap.
const HEADER_HEIGHT = 45;
// The empty space after the last row, so that it can be scrolled clear of the fade.
const END_SPACE = 24;
const NAME = 'block truncate font-mono text-s xl:text-sm';
const NO_OUTLINE = 'outline-none data-[focus-visible=true]:outline-0';
const classNames = { tr: NO_OUTLINE, td: NO_OUTLINE };

export interface FileTableProps {
  files: FileInfo[];
  onSelectedKeyChange: (key: string | null) => void;
}

// The toolkit's table holds only the rows in view: it builds a record for every row it is
// given, which for tens of thousands of rows takes seconds on each new rule. The rows sit at
// their place in a spacer as tall as the whole list; the header sticks to the top.
export function FileTable({ files, onSelectedKeyChange }: FileTableProps) {
  const { t } = useTranslation();
  // The table's own highlight: kept over new lists while the table is on screen.
  const [selectedKeys, setSelectedKeys] = useState<Set<string>>(() => new Set());
  const scroller = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: 0, header: HEADER_HEIGHT });
  const frame = useRef(0);

  const measure = () => {
    const element = scroller.current;
    if (!element) return;
    const header = element.querySelector('thead')?.offsetHeight || HEADER_HEIGHT;
    setView((old) =>
      old.top === element.scrollTop && old.height === element.clientHeight && old.header === header
        ? old
        : { top: element.scrollTop, height: element.clientHeight, header },
    );
  };
  useLayoutEffect(() => {
    measure();
    const element = scroller.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => measure());
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  useEffect(() => () => cancelAnimationFrame(frame.current), []);
  const onScroll = () => {
    cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(measure);
  };

  const { first, last } = visibleRows(files.length, ROW_HEIGHT, view.top, view.height || 1000);
  const shown = useMemo(() => files.slice(first, last), [files, first, last]);

  const select = (key: string | undefined) => {
    setSelectedKeys(key === undefined ? new Set() : new Set([key]));
    onSelectedKeyChange(key ?? null);
  };
  const change = (keys: Selection) => {
    const [key] = keys === 'all' ? [] : [...keys].map(String);
    select(key);
  };

  // Keyboard moves select the row they reach, in the whole list, and bring it into view.
  const move = (event: KeyboardEvent) => {
    const element = scroller.current;
    if (!element || event.altKey || event.metaKey || event.ctrlKey || event.shiftKey) return;
    const [selected] = selectedKeys;
    const index = files.findIndex((file) => file.pathname === selected);
    const pageRows = Math.floor((element.clientHeight - view.header - FADE_HEIGHT) / ROW_HEIGHT);
    const next = movedIndex(event.key, index, files.length, pageRows);
    const key = next === undefined ? undefined : files[next]?.pathname;
    if (next === undefined || key === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    // The scrolling area takes the focus from the rows: the toolkit scrolls its focused row
    // into view, and its table holds only the drawn rows, so it would fight the move.
    element.focus({ preventScroll: true });
    element.scrollTop = scrollTopFor(
      next,
      ROW_HEIGHT,
      view.header,
      element.scrollTop,
      element.clientHeight,
    );
    measure();
    select(key);
  };

  return (
    <div
      ref={scroller}
      tabIndex={-1}
      onScroll={onScroll}
      onKeyDownCapture={move}
      className={cn(
        'min-h-0 flex-1 overflow-y-auto outline-none',
        '[scrollbar-width:none] [&::-webkit-scrollbar]:hidden',
        '[mask-image:linear-gradient(to_bottom,#000_calc(100%-40px),transparent)]',
      )}
    >
      <div
        className="relative"
        style={{ height: view.header + files.length * ROW_HEIGHT + END_SPACE }}
      >
        <div className="absolute inset-x-0" style={{ top: first * ROW_HEIGHT }}>
          <Table
            aria-label="table"
            aria-rowcount={files.length + 1}
            removeWrapper
            isCompact
            isHeaderSticky
            isKeyboardNavigationDisabled
            layout="fixed"
            color="primary"
            selectionMode="single"
            selectionBehavior="replace"
            selectedKeys={selectedKeys}
            onSelectionChange={change}
            classNames={classNames}
          >
            <TableHeader>
              <TableColumn key="filename">{t('Filename')}</TableColumn>
              <TableColumn key="newFilename">{t('New Filename')}</TableColumn>
              <TableColumn key="exif" width={48}>
                EXIF
              </TableColumn>
            </TableHeader>
            <TableBody items={shown}>
              {(file) => (
                <TableRow key={file.pathname}>
                  <TableCell>
                    <span className={NAME} title={file.filename}>
                      {file.filename}
                    </span>
                  </TableCell>
                  <TableCell>
                    <span
                      className={cn(NAME, file.newFilename === file.filename && 'text-default-500')}
                      title={file.newFilename}
                    >
                      {file.newFilename}
                    </span>
                  </TableCell>
                  <TableCell>
                    <ExifStatusCell fileInfo={file} />
                  </TableCell>
                </TableRow>
              )}
            </TableBody>
          </Table>
        </div>
      </div>
    </div>
  );
}
