import { cn } from '@heroui/react';
import { memo } from 'react';
import { VisibleName } from '../../components/VisibleName';
import type { FileInfo } from '../naming/file-info';
import { ExifStatusCell } from './ExifStatusCell';
import { tableClass } from './table-slots';

// A long name wraps, at any character where it has no blank, and keeps every blank it holds.
const NAME = 'block font-mono text-s xl:text-sm whitespace-break-spaces wrap-anywhere';

// The status cell reads only the status and its message: a new name leaves its tooltip alone.
const StatusCell = memo(
  ExifStatusCell,
  (a, b) =>
    a.fileInfo.exifStatus === b.fileInfo.exifStatus && a.fileInfo.exifMsg === b.fileInfo.exifMsg,
);

export interface FileRowProps {
  file: FileInfo;
  index: number;
  isSelected: boolean;
  // The row that Tab reaches: the selected one, or the first while none is.
  isTabStop: boolean;
  measure: (row: HTMLTableRowElement | null) => void;
  onSelect: (key: string) => void;
}

// Drawn again only when its file, place or state changes: a new rule that leaves a row's name
// alone keeps its FileInfo, so the row stays as it is.
export const FileRow = memo(function FileRow({
  file,
  index,
  isSelected,
  isTabStop,
  measure,
  onSelect,
}: FileRowProps) {
  const selected = isSelected || undefined;
  return (
    <tr
      ref={measure}
      role="row"
      data-index={index}
      data-key={file.pathname}
      aria-rowindex={index + 2}
      aria-selected={isSelected}
      data-selected={selected}
      tabIndex={isTabStop ? 0 : -1}
      className={tableClass.tr}
      onClick={() => onSelect(file.pathname)}
    >
      <td role="rowheader" data-selected={selected} className={tableClass.td}>
        <span className={NAME}>
          <VisibleName name={file.filename} />
        </span>
      </td>
      <td role="gridcell" data-selected={selected} className={tableClass.td}>
        <span className={cn(NAME, file.newFilename === file.filename && 'text-default-500')}>
          <VisibleName name={file.newFilename} />
        </span>
      </td>
      <td role="gridcell" data-selected={selected} className={tableClass.td}>
        <StatusCell fileInfo={file} />
      </td>
    </tr>
  );
});
