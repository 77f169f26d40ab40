import type { FileData } from '../../lib/file-data';

// Numeric collation: IMG_2 before IMG_10; case and accents only break ties.
const collator = new Intl.Collator(undefined, { numeric: true });

// Sorts in place by file name; Array.prototype.sort is stable, so equal names keep the
// order in which the back end listed them.
export function sortRecords(files: FileData[]): void {
  files.sort((a, b) => collator.compare(a.filename, b.filename));
}
