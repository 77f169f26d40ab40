import { cn } from '@heroui/react';
import { memo } from 'react';
import { VisibleName } from '../../components/VisibleName';
import type { FileInfo } from '../naming/file-info';
import { ExifStatusCell } from './ExifStatusCell';
import { tableClass } from './table-slots';

// A long name wraps, at any character where it has no blank, and keeps every blank it holds.
const NAME = 'block font-mono text-s xl:text-sm whitespace-break-spaces wrap-anywhere';
// A new name that equals the current one.
const SAME_NAME = cn(NAME, 'text-default-500');

// The status cell reads only the status and its message: a new name leaves its tooltip alone.
const StatusCell = memo(
  ExifStatusCell,
  (a, b) =>
    a.fileInfo.exifStatus === b.fileInfo.exifStatus && a.fileInfo.exifMsg === b.fileInfo.exifMsg,
);

// A name cell is drawn again only when its name, its grey or the row's selection changes: a new
// rule draws the new names again and leaves the current ones as they are.
const NameCell = memo(function NameCell({
  role,
  name,
  selected,
  isUnchanged = false,
}: {
  role: 'rowheader' | 'gridcell';
  name: string;
  selected: true | undefined;
  isUnchanged?: boolean;
}) {
  return (
    <td role={role} data-selected={selected} className={tableClass.td}>
      <span className={isUnchanged ? SAME_NAME : NAME}>
        <VisibleName name={name} />
      </span>
    </td>
  );
});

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
      <NameCell role="rowheader" name={file.filename} selected={selected} />
      <NameCell
        role="gridcell"
        name={file.newFilename}
        selected={selected}
        isUnchanged={file.newFilename === file.filename}
      />
      <td role="gridcell" data-selected={selected} className={tableClass.td}>
        <StatusCell fileInfo={file} />
      </td>
    </tr>
  );
});
