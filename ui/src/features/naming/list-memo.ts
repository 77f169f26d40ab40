import { EXIF_KEYS, type ExifData, type FileData } from '../../lib/file-data';
import { recordFacts, type RecordFacts } from './record-facts';
import { currentCollationLocale, sortRecords } from './sort-records';

type Source = Pick<
  FileData,
  'pathname' | 'filename' | 'created' | 'size' | 'exifError' | 'exifData'
>;

interface Entry {
  source: Source;
  // The metadata's values when the entry was made: the record's object may have changed
  // in place since.
  exifValues: (string | null)[] | null;
  separator: string;
  facts: RecordFacts;
}

interface Memo {
  locale: string | undefined;
  records: FileData[];
  names: string[];
  entries: (Entry | undefined)[];
}

// The same list comes back on every keystroke, in the order that its last run left it.
// Collating it again and working out what does not depend on the rule would cost more
// than all the rest of a run, so both are remembered per list. A memo is used only while
// the list holds the very records, names and order that its sort left, under the same
// collation, and an entry only while its record holds the values it was made from (its
// metadata by identity and by value), so a remembered row never differs from a fresh one.
const memos = new WeakMap<FileData[], Memo>();

function stillSorted(files: FileData[], locale: string | undefined, memo: Memo): boolean {
  return (
    memo.locale === locale &&
    memo.records.length === files.length &&
    files.every((file, i) => file === memo.records[i] && file.filename === memo.names[i])
  );
}

function valuesOf(data: ExifData | null): (string | null)[] | null {
  return data ? EXIF_KEYS.map((key) => data[key]) : null;
}

function sameValues(data: ExifData | null, values: (string | null)[] | null): boolean {
  if (!data || !values) return !data && !values;
  return EXIF_KEYS.every((key, i) => data[key] === values[i]);
}

function unchanged(entry: Entry, file: FileData, separator: string): boolean {
  const source = entry.source;
  return (
    entry.separator === separator &&
    source.pathname === file.pathname &&
    source.filename === file.filename &&
    Object.is(source.created, file.created) &&
    Object.is(source.size, file.size) &&
    source.exifError === file.exifError &&
    source.exifData === file.exifData &&
    sameValues(file.exifData, entry.exifValues)
  );
}

// Sorts `files` in place by name and gives the rule-independent facts of each, in order.
export function sortedRecordFacts(files: FileData[], separator: string): RecordFacts[] {
  const locale = currentCollationLocale();
  let memo = memos.get(files);
  if (!memo || !stillSorted(files, locale, memo)) {
    sortRecords(files, locale);
    memo = {
      locale,
      records: files.slice(),
      names: files.map((file) => file.filename),
      entries: [],
    };
    memos.set(files, memo);
  }
  const entries = memo.entries;
  return files.map((file, i) => {
    const entry = entries[i];
    if (entry && unchanged(entry, file, separator)) return entry.facts;
    const facts = recordFacts(file, separator);
    const { pathname, filename, created, size, exifError, exifData } = file;
    entries[i] = {
      source: { pathname, filename, created, size, exifError, exifData },
      exifValues: valuesOf(exifData),
      separator,
      facts,
    };
    return facts;
  });
}
