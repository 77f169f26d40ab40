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
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FileInfo } from '../naming/file-info';
import { ExifStatusCell } from './ExifStatusCell';
import { scrollTopFor } from './scroll-to-row';

// Compact rows: 20 px lines and 4 px above and below. Rows keep one line (a long name is
// cut short), so every row has this height and only the rows in view are drawn.
const ROW_HEIGHT = 28;
const NAME = 'block truncate font-mono text-s xl:text-sm';
const NO_OUTLINE = 'outline-none data-[focus-visible=true]:outline-0';

const classNames = {
  base: 'h-full min-h-0 gap-0',
  wrapper: cn(
    '!h-full gap-0 rounded-none bg-transparent p-0 shadow-none',
    '[scrollbar-width:none] [&::-webkit-scrollbar]:hidden',
    '[mask-image:linear-gradient(to_bottom,#000_calc(100%-40px),transparent)]',
  ),
  tr: NO_OUTLINE,
  td: NO_OUTLINE,
};

export interface FileTableProps {
  files: FileInfo[];
  onSelectedKeyChange: (key: string | null) => void;
}

export function FileTable({ files, onSelectedKeyChange }: FileTableProps) {
  const { t } = useTranslation();
  // The table's own highlight: kept over new lists while the table is on screen.
  const [selectedKeys, setSelectedKeys] = useState<Set<string>>(() => new Set());
  const area = useRef<HTMLDivElement>(null);

  // Keyboard moves may select a row that is not drawn yet: bring it into view, and the
  // toolkit then focuses it as it appears.
  const reveal = (key: string) => {
    const scroller = area.current?.querySelector('table')?.parentElement;
    const index = files.findIndex((file) => file.pathname === key);
    if (!scroller || index < 0) return;
    const header = scroller.querySelector('thead')?.getBoundingClientRect().height ?? 0;
    const top = scrollTopFor(index, ROW_HEIGHT, header, scroller.scrollTop, scroller.clientHeight);
    if (top !== scroller.scrollTop) scroller.scrollTop = top;
  };

  const change = (keys: Selection) => {
    const next = keys === 'all' ? new Set<string>() : new Set([...keys].map(String));
    setSelectedKeys(next);
    const [key] = next;
    onSelectedKeyChange(key ?? null);
    if (key !== undefined) reveal(key);
  };

  return (
    <div ref={area} className="min-h-0 flex-1">
      <Table
        aria-label="table"
        isCompact
        isHeaderSticky
        isVirtualized
        rowHeight={ROW_HEIGHT}
        layout="fixed"
        color="primary"
        selectionMode="single"
        selectionBehavior="replace"
        selectedKeys={selectedKeys}
        onSelectionChange={change}
        classNames={classNames}
        bottomContent={<div className="h-6 shrink-0" />}
      >
        <TableHeader>
          <TableColumn key="filename">{t('Filename')}</TableColumn>
          <TableColumn key="newFilename">{t('New Filename')}</TableColumn>
          <TableColumn key="exif" width={48}>
            EXIF
          </TableColumn>
        </TableHeader>
        <TableBody items={files}>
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
  );
}
