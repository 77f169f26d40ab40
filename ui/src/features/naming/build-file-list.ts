import type { Translate } from '../../i18n/translate';
import type { FileData } from '../../lib/file-data';
import type { FileInfo } from './file-info';
import { allRows } from './file-rows';
import { Listing } from './listing';

// Sorts `ipcFiles` in place, then gives each row its proposed name: equal names (letter
// case aside) are numbered in table order, padded to the digits of their count. Each call
// starts afresh; the frame keeps a `Listing` instead, so that a new rule costs only what
// it changes.
export function buildFileList(
  ipcFiles: FileData[],
  exifMode: boolean,
  format: string,
  t: Translate,
): FileInfo[] {
  return allRows(new Listing(ipcFiles).name(exifMode, format, t));
}
