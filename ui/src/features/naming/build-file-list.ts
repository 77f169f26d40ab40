import type { Translate } from '../../i18n/translate';
import type { FileData } from '../../lib/file-data';
import { renderFormat } from './apply-format';
import { ExifStatus } from './exif-status';
import type { FileInfo } from './file-info';
import { pathSeparator } from './get-dirname';
import { lowerExtension } from './name-parts';
import { sortedRecordFacts } from './list-memo';
import type { RecordFacts } from './record-facts';

const UNKNOWN_IMAGE_FORMAT = 'Unknown image format';

// The translation function may be slow; each run asks it for each message once at most.
function messages(t: Translate) {
  let missing: string | undefined;
  let unknown: string | undefined;
  return (file: FileData, status: ExifStatus): string => {
    if (status === ExifStatus.SUCCESS) return '';
    if (status === ExifStatus.WARNING) return (missing ??= t('Missing EXIF data'));
    const error = file.exifError ?? '';
    return error === UNKNOWN_IMAGE_FORMAT ? (unknown ??= t(UNKNOWN_IMAGE_FORMAT)) : error;
  };
}

// Windows compares file names without regard to letter case.
function nameKey(name: string): string {
  return name.toLowerCase();
}

// Sorts `ipcFiles` in place, then gives each row its proposed name: equal names (letter
// case aside) are numbered in table order, padded to the digits of their count.
export function buildFileList(
  ipcFiles: FileData[],
  exifMode: boolean,
  format: string,
  t: Translate,
): FileInfo[] {
  const separator = pathSeparator();
  const allFacts = sortedRecordFacts(ipcFiles, separator);
  const messageOf = messages(t);
  const rows: FileInfo[] = new Array<FileInfo>(ipcFiles.length);
  // A row that keeps its name has no key here; its name still counts as taken.
  const keys: (string | undefined)[] = new Array<string | undefined>(ipcFiles.length);
  const counts = new Map<string, number>();
  ipcFiles.forEach((file, i) => {
    const facts = allFacts[i] as RecordFacts;
    // A render too long for any name leaves the file under its own, as the EXIF mode does.
    const rendered =
      exifMode && facts.status !== ExifStatus.SUCCESS
        ? null
        : renderFormat(format, facts.values, facts.lowerExtension);
    const keeps = rendered === null;
    const base = rendered ?? lowerExtension(file.filename);
    const key = nameKey(base);
    counts.set(key, (counts.get(key) ?? 0) + 1);
    keys[i] = keeps ? undefined : key;
    rows[i] = {
      created: facts.created,
      pathname: file.pathname,
      dirname: facts.dirname,
      filename: file.filename,
      newFilename: keeps ? file.filename : base,
      size: facts.size,
      preview: facts.preview,
      exifStatus: facts.status,
      exifMsg: messageOf(file, facts.status),
      exifData: file.exifData,
    };
  });

  const numbered = new Map<string, number>();
  rows.forEach((row, i) => {
    const key = keys[i];
    if (key === undefined) return;
    const count = counts.get(key) ?? 1;
    const facts = allFacts[i] as RecordFacts;
    const ending = facts.extension;
    const base = row.newFilename;
    if (count < 2 && ending === facts.lowerExtension) {
      // An empty name would name the folder itself; such a file keeps its name.
      row.newFilename = base || row.filename;
      return;
    }
    // Lower-casing can change an extension's length (".İ" becomes three units), so the stem
    // is cut at the length of the extension that the render appended.
    const stem = base.slice(0, base.length - facts.lowerExtension.length);
    if (count < 2) {
      row.newFilename = stem + ending || row.filename;
      return;
    }
    const number = (numbered.get(key) ?? 0) + 1;
    numbered.set(key, number);
    row.newFilename = `${stem}_${String(number).padStart(String(count).length, '0')}${ending}`;
  });
  return rows;
}
