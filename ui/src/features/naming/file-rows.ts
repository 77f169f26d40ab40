import type { FileInfo } from './file-info';

// The rows of one naming of a listing, in table order. A row's `FileInfo` is made when it is
// first asked for: the table draws a few dozen rows of thousands, and a keystroke then makes
// objects for those alone.
export interface FileRows {
  readonly length: number;
  at(index: number): FileInfo | undefined;
  // Where the row of `pathname` stands, -1 when none does.
  indexOfPath(pathname: string): number;
  // The rows' paths in table order: one list for every naming of the same listing order.
  readonly paths: readonly string[];
}

// Rows held whole, as a list of `FileInfo`.
export function fileRows(list: readonly FileInfo[]): FileRows {
  const paths = list.map((file) => file.pathname);
  return {
    length: list.length,
    at: (index) => list[index],
    indexOfPath: (pathname) => paths.indexOf(pathname),
    paths,
  };
}

// Every row, made if it was not.
export function allRows(rows: FileRows): FileInfo[] {
  return Array.from({ length: rows.length }, (_, i) => rows.at(i) as FileInfo);
}
