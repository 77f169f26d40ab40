import { cn } from '@heroui/react';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import type { FileRows } from '../naming/file-rows';
import { FileRow } from './FileRow';
import { tableClass } from './table-slots';
import { useTableWindow } from './use-table-window';

export interface FileTableProps {
  files: FileRows;
  onSelectedKeyChange: (key: string | null) => void;
}

// Only the rows in view are drawn; empty rows as tall as the rest stand above and below them,
// so the header sticks to the top of the whole list. Drawn again only for a new list or
// callback: the frame's other state (the rule's text, a drag) leaves the table alone.
export const FileTable = memo(function FileTable({ files, onSelectedKeyChange }: FileTableProps) {
  const { t } = useTranslation();
  const {
    scroller,
    header,
    rows,
    before,
    after,
    selectedKey,
    measure,
    select,
    move,
    leave,
    press,
  } = useTableWindow(files, onSelectedKeyChange);

  return (
    // The bottom fade is a white layer over the rows rather than a mask of the scrolling area,
    // which would make every drawing of the rows go through an offscreen picture of the area.
    <div className="relative flex min-h-0 flex-1 flex-col">
      <div
        ref={scroller}
        tabIndex={-1}
        onKeyDown={move}
        onBlur={leave}
        onPointerDown={press}
        className={cn(
          'min-h-0 flex-1 overflow-y-auto outline-none',
          '[scrollbar-width:none] [&::-webkit-scrollbar]:hidden',
        )}
      >
        <div className={tableClass.base}>
          <table
            role="grid"
            aria-label="table"
            aria-rowcount={files.length + 1}
            aria-colcount={3}
            className={tableClass.table}
          >
            <thead ref={header} role="rowgroup" className={tableClass.thead}>
              <tr role="row" aria-rowindex={1} className={tableClass.headerRow}>
                <th role="columnheader" aria-colindex={1} className={tableClass.th}>
                  {t('Filename')}
                </th>
                <th role="columnheader" aria-colindex={2} className={tableClass.th}>
                  {t('New Filename')}
                </th>
                <th
                  role="columnheader"
                  aria-colindex={3}
                  className={tableClass.th}
                  style={{ width: 48 }}
                >
                  EXIF
                </th>
              </tr>
            </thead>
            <tbody role="rowgroup" className={tableClass.tbody}>
              {before > 0 && <tr aria-hidden role="presentation" style={{ height: before }} />}
              {rows.map(({ file, index }) => (
                <FileRow
                  key={file.pathname}
                  file={file}
                  index={index}
                  isSelected={file.pathname === selectedKey}
                  isTabStop={selectedKey === null ? index === 0 : file.pathname === selectedKey}
                  measure={measure}
                  onSelect={select}
                />
              ))}
              {after > 0 && <tr aria-hidden role="presentation" style={{ height: after }} />}
            </tbody>
          </table>
        </div>
        {/* Room to scroll the last row clear of the fade. */}
        <div className="h-6" />
      </div>
      <div
        aria-hidden
        data-fade
        className="pointer-events-none absolute inset-x-0 bottom-0 h-10 bg-[linear-gradient(to_bottom,rgb(255_255_255/0),#fff)]"
      />
    </div>
  );
});
