import type { Translate } from '../../i18n/translate';
import type { FileData } from '../../lib/file-data';
import {
  compiled,
  MAX_RENDER_LENGTH,
  renderCompiled,
  VARIABLE_LENGTHS,
  type CompiledFormat,
  type Values,
} from './apply-format';
import { canPreview, PREVIEW_SIZE_LIMIT } from './can-preview';
import { ExifStatus } from './exif-status';
import type { FileInfo } from './file-info';
import { formatDate } from './format-date';
import { formatSize } from './format-size';
import { dirnameAt, pathSeparator } from './get-dirname';
import { getExtension } from './name-parts';
import { SharedValues, statusOf, TextPool } from './record-facts';
import { currentCollationLocale, sortRecords } from './sort-records';
import { ValueColumns, type Column } from './value-columns';

const UNKNOWN_IMAGE_FORMAT = 'Unknown image format';

// The translation function may be slow; each run asks it for each message once at most.
function messages(t: Translate) {
  let missing: string | undefined;
  let unknown: string | undefined;
  return (row: FileInfo, unknownFormat: boolean): string => {
    if (row.exifStatus === ExifStatus.SUCCESS) return '';
    if (row.exifStatus === ExifStatus.WARNING) return (missing ??= t('Missing EXIF data'));
    return unknownFormat ? (unknown ??= t(UNKNOWN_IMAGE_FORMAT)) : row.exifMsg;
  };
}

// A render's row values, read from the listing's columns: one reader serves every row.
class ColumnReader implements Values {
  row = 0;
  readonly #columns: ValueColumns;
  readonly #rows: readonly FileInfo[];

  constructor(columns: ValueColumns, rows: readonly FileInfo[]) {
    this.#columns = columns;
    this.#rows = rows;
  }

  get(index: number): string {
    return this.#columns.column(index, this.#rows).values[this.row] as string;
  }

  holdsBrace(index: number): boolean {
    return this.#columns.column(index, this.#rows).braces?.[this.row] === 1;
  }
}

// What one run asks of the listing.
interface Run {
  exifMode: boolean;
  format: string;
  t: Translate;
}

// One listing of the back end, made ready for naming. The records' order, the rows'
// texts, their extensions and every placeholder's values depend on the listing alone
// and are worked out once; each run then only renders the rule and numbers the
// duplicates. A row whose fields all stay as they were keeps its object, and a run that
// changes no row gives the very list of the last run. The records themselves are not
// kept: a row holds all that is needed of them.
export class Listing {
  // The rows of the last run, in table order; the list handed out, replaced whole when a
  // run changes a row.
  #rows: FileInfo[];
  // Rows whose error is the unknown format: their message is translated.
  #unknownFormat: Uint8Array;
  // Each row's extension as it stands and lower-cased as renders end.
  #extensions: string[];
  #lowerExtensions: string[];
  // Each file's name in lower case: the key of a name that stays.
  #lowerNames: string[] | undefined;
  #columns: ValueColumns;
  #locale: string | undefined;
  #named = false;
  #last: Run | undefined;
  // Until a list has been handed out, rows may be finished in place.
  #handedOut = false;

  // Sorts `records` in place by name.
  constructor(records: FileData[]) {
    this.#locale = currentCollationLocale();
    sortRecords(records, this.#locale);
    const separator = pathSeparator();
    const pool = new TextPool();
    const previews = new Map<string, boolean>();
    const count = records.length;
    this.#rows = new Array<FileInfo>(count);
    this.#unknownFormat = new Uint8Array(count);
    const shared = new SharedValues();
    this.#extensions = new Array<string>(count);
    this.#lowerExtensions = new Array<string>(count);
    records.forEach((file, i) => {
      const extension = pool.take(getExtension(file.filename));
      const lower = pool.take(extension.toLowerCase());
      // The media type goes by the extension, or by the whole name when it has none.
      let preview = extension ? previews.get(lower) : canPreview(file.filename, 0);
      if (preview === undefined) {
        preview = canPreview(lower, 0);
        previews.set(lower, preview);
      }
      const status = statusOf(file);
      shared.take(file.exifData);
      this.#rows[i] = {
        created: formatDate(file.created),
        pathname: file.pathname,
        dirname: pool.take(dirnameAt(file.pathname, separator)),
        filename: file.filename,
        newFilename: file.filename,
        size: pool.take(formatSize(file.size)),
        preview: preview && !(file.size > PREVIEW_SIZE_LIMIT),
        exifStatus: status,
        // An error other than the unknown format is shown as the back end wrote it.
        exifMsg: status === ExifStatus.ERROR ? (file.exifError ?? '') : '',
        exifData: file.exifData,
      };
      if (status === ExifStatus.ERROR && file.exifError === UNKNOWN_IMAGE_FORMAT) {
        this.#unknownFormat[i] = 1;
      }
      this.#extensions[i] = extension;
      this.#lowerExtensions[i] = lower;
    });
    this.#columns = new ValueColumns();
  }

  // The rows under this rule, mode and language, in table order.
  name(exifMode: boolean, format: string, t: Translate): FileInfo[] {
    const locale = currentCollationLocale();
    if (locale !== this.#locale) this.#sort(locale);
    const last = this.#last;
    if (this.#named && last?.exifMode === exifMode && last.format === format && last.t === t) {
      return this.#rows;
    }
    const names = this.#newNames(exifMode, compiled(format));
    const messageOf = last?.t === t ? undefined : messages(t);
    let rows = this.#rows;
    let copied = !this.#named;
    for (let i = 0; i < rows.length; i++) {
      const row = rows[i] as FileInfo;
      const newFilename = names[i] as string;
      const exifMsg = messageOf ? messageOf(row, this.#unknownFormat[i] === 1) : row.exifMsg;
      if (newFilename === row.newFilename && exifMsg === row.exifMsg) continue;
      if (!this.#handedOut) {
        row.newFilename = newFilename;
        row.exifMsg = exifMsg;
        continue;
      }
      if (!copied) {
        rows = rows.slice();
        copied = true;
      }
      rows[i] = {
        created: row.created,
        pathname: row.pathname,
        dirname: row.dirname,
        filename: row.filename,
        newFilename,
        size: row.size,
        preview: row.preview,
        exifStatus: row.exifStatus,
        exifMsg,
        exifData: row.exifData,
      };
    }
    this.#last = { exifMode, format, t };
    this.#rows = rows;
    this.#named = true;
    this.#handedOut = true;
    return rows;
  }

  // The collation follows the interface language under a C locale: a switch of language
  // may reorder the rows.
  #sort(locale: string | undefined): void {
    this.#locale = locale;
    const { compare } = new Intl.Collator(locale, { numeric: true });
    const rows = this.#rows;
    const order = rows.map((_, i) => i);
    order.sort((a, b) => compare((rows[a] as FileInfo).filename, (rows[b] as FileInfo).filename));
    const permute = <T>(items: T[]): T[] => order.map((i) => items[i] as T);
    this.#rows = permute(rows);
    this.#unknownFormat = Uint8Array.from(order, (i) => this.#unknownFormat[i] ?? 0);
    this.#extensions = permute(this.#extensions);
    this.#lowerExtensions = permute(this.#lowerExtensions);
    this.#lowerNames = undefined;
    this.#columns = new ValueColumns();
    // The list comes out anew, in the new order.
    this.#named = false;
  }

  #lowerName(row: number): string {
    this.#lowerNames ??= this.#rows.map((file) => file.filename.toLowerCase());
    return this.#lowerNames[row] as string;
  }

  // Each row's proposed name: equal names (letter case aside) are numbered in table
  // order, padded to the digits of their count.
  #newNames(exifMode: boolean, rule: CompiledFormat): string[] {
    const rows = this.#rows;
    const count = rows.length;
    const bases = new Array<string | null>(count);
    const keys = new Array<string>(count);
    const counts = new Map<string, number>();
    const render = this.#renderer(rule, keys);
    for (let i = 0; i < count; i++) {
      const row = rows[i] as FileInfo;
      // A render too long for any name leaves the file under its own, as the EXIF mode does.
      const base = exifMode && row.exifStatus !== ExifStatus.SUCCESS ? null : render(i);
      // A row that keeps its name has no base here; its name still counts as taken.
      const key = base === null ? this.#lowerName(i) : (keys[i] as string);
      bases[i] = base;
      keys[i] = key;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }

    const names = new Array<string>(count);
    const numbered = new Map<string, number>();
    for (let i = 0; i < count; i++) {
      const row = rows[i] as FileInfo;
      const base = bases[i];
      if (base === null || base === undefined) {
        names[i] = row.filename;
        continue;
      }
      const key = keys[i] as string;
      const shared = counts.get(key) ?? 1;
      const ending = this.#extensions[i] as string;
      const lower = this.#lowerExtensions[i] as string;
      if (shared < 2 && ending === lower) {
        // An empty name would name the folder itself; such a file keeps its name.
        names[i] = base || row.filename;
        continue;
      }
      // Lower-casing can change an extension's length (".İ" becomes three units), so the
      // stem is cut at the length of the extension that the render appended.
      const stem = base.slice(0, base.length - lower.length);
      if (shared < 2) {
        names[i] = stem + ending || row.filename;
        continue;
      }
      const number = (numbered.get(key) ?? 0) + 1;
      numbered.set(key, number);
      names[i] = `${stem}_${String(number).padStart(String(shared).length, '0')}${ending}`;
    }
    return names;
  }

  // Renders row i's base name and leaves its duplicate key in `keys[i]`; null when the
  // render is too long for any name.
  #renderer(rule: CompiledFormat, keys: string[]): (row: number) => string | null {
    const reader = new ColumnReader(this.#columns, this.#rows);
    const rows = this.#rows;
    const columns: Column[] = rule.used.map((index) => this.#columns.column(index, rows));
    const lowerExtensions = this.#lowerExtensions;
    // A rule whose values hold no brace, that spells no placeholder between braces of its
    // own and cannot grow beyond the longest name renders by filling its pieces.
    let longest = rule.format.length;
    rule.used.forEach((index, i) => {
      const growth = (columns[i] as Column).longest - (VARIABLE_LENGTHS[index] ?? 0);
      if (growth > 0) longest += growth * (rule.counts[index] ?? 0);
    });
    const braces = columns.filter((column) => column.braces).map((c) => c.braces as Uint8Array);
    const cased = columns.filter((column) => column.cased).map((c) => c.cased as Uint8Array);
    const direct = rule.spans.length === 0 && longest <= MAX_RENDER_LENGTH;
    const pieces = rule.pieces.map((piece) =>
      typeof piece === 'string' ? piece : this.#columns.column(piece, rows).values,
    );
    return (row) => {
      let plain = direct && !braces.some((flags) => flags[row] === 1);
      let base: string | null;
      if (plain) {
        let text = '';
        for (const piece of pieces) text += typeof piece === 'string' ? piece : piece[row];
        base = text + (lowerExtensions[row] as string);
      } else {
        reader.row = row;
        base = renderCompiled(rule, reader, lowerExtensions[row] as string);
        if (base === null) return null;
      }
      // Windows compares names without regard to letter case. Lower-casing each piece
      // alone matches lower-casing the whole unless a piece holds a capital sigma, whose
      // small form depends on its neighbours; such a value counts as cased.
      plain &&= !rule.casedLiterals && !cased.some((flags) => flags[row] === 1);
      keys[row] = plain ? base : base.toLowerCase();
      return base;
    };
  }
}
