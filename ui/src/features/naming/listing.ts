import type { Translate } from '../../i18n/translate';
import type { FileData } from '../../lib/file-data';
import { compiled, type CompiledFormat } from './apply-format';
import { canPreview, PREVIEW_SIZE_LIMIT } from './can-preview';
import { ExifStatus } from './exif-status';
import type { FileInfo } from './file-info';
import { CreatedTexts } from './created-texts';
import { formatSize } from './format-size';
import { pathSeparator } from './get-dirname';
import { getExtension } from './name-parts';
import { NumberGroups } from './number-groups';
import { SharedValues, statusOf, TextPool } from './record-facts';
import { collationOrder, currentCollationLocale, sortRecords } from './sort-records';
import { ruleRenderer, type Renderer } from './rule-renderer';
import { idsOf, valueIds, ValueColumns } from './value-columns';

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

interface Scratch {
  bases: (string | null)[];
  groupOf: Int32Array;
  sizes: Int32Array;
  numbers: Int32Array;
  tuples: NumberGroups;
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
  #work: Scratch | undefined;
  // The lower-cased extensions as numbers, and how many rows lack complete metadata.
  #extensionIds: { ids: Int32Array; distinct: number } | undefined;
  #incomplete = 0;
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
    const created = new CreatedTexts();
    const count = records.length;
    this.#rows = new Array<FileInfo>(count);
    this.#unknownFormat = new Uint8Array(count);
    const shared = new SharedValues();
    this.#extensions = new Array<string>(count);
    this.#lowerExtensions = new Array<string>(count);
    // Neighbouring rows mostly share their folder and extension: reuse the last ones.
    let folder = '';
    let extension = '';
    let lower = '';
    for (let i = 0; i < count; i++) {
      const file = records[i] as FileData;
      const { filename, pathname } = file;
      const cut = pathname.lastIndexOf(separator);
      if (cut !== folder.length || !pathname.startsWith(folder)) {
        folder = pool.take(cut < 0 ? '' : pathname.slice(0, cut));
      }
      const dot = filename.lastIndexOf('.');
      if (
        dot < 0
          ? extension !== ''
          : filename.length - dot !== extension.length || !filename.endsWith(extension)
      ) {
        extension = pool.take(getExtension(filename));
        lower = pool.take(extension.toLowerCase());
      }
      // The media type goes by the extension, or by the whole name when it has none.
      let preview = extension ? previews.get(lower) : canPreview(filename, 0);
      if (preview === undefined) {
        preview = canPreview(lower, 0);
        previews.set(lower, preview);
      }
      const status = statusOf(file);
      if (status !== ExifStatus.SUCCESS) this.#incomplete++;
      shared.take(file.exifData);
      this.#rows[i] = {
        created: created.text(file.created),
        pathname,
        dirname: folder,
        filename,
        newFilename: filename,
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
    }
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
    const rows = this.#rows;
    const order = collationOrder(
      rows.map((row) => row.filename),
      new Intl.Collator(locale, { numeric: true }),
    );
    const permute = <T>(items: T[]): T[] => order.map((i) => items[i] as T);
    this.#rows = permute(rows);
    this.#unknownFormat = Uint8Array.from(order, (i) => this.#unknownFormat[i] ?? 0);
    this.#extensions = permute(this.#extensions);
    this.#lowerExtensions = permute(this.#lowerExtensions);
    this.#lowerNames = undefined;
    this.#extensionIds = undefined;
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
    const scratch = this.#scratch(count);
    const { bases, groupOf, sizes, numbers } = scratch;
    const render = ruleRenderer(rule, this.#columns, rows, this.#extensions, this.#lowerExtensions);
    const keeps = exifMode && this.#incomplete > 0;
    if (!(render.tupled && !keeps && this.#groupByValues(render, scratch))) {
      this.#groupByText(exifMode, render, scratch);
    }

    const names = new Array<string>(count);
    const extensions = this.#extensions;
    const lowerExtensions = this.#lowerExtensions;
    for (let i = 0; i < count; i++) {
      const base = bases[i];
      const filename = (rows[i] as FileInfo).filename;
      if (base === null || base === undefined) {
        names[i] = filename;
        continue;
      }
      const group = groupOf[i] as number;
      const shared = sizes[group] as number;
      const ending = extensions[i] as string;
      const lower = lowerExtensions[i] as string;
      if (shared < 2 && ending === lower) {
        // An empty name would name the folder itself; such a file keeps its name.
        names[i] = base || filename;
        continue;
      }
      if (shared < 2 && render.filled(i)) {
        names[i] = render.withEnding(i) || filename;
        continue;
      }
      // Lower-casing can change an extension's length (".İ" becomes three units), so the
      // stem is cut at the length of the extension that the render appended.
      const stem = base.slice(0, base.length - lower.length);
      if (shared < 2) {
        names[i] = stem + ending || filename;
        continue;
      }
      const number = (numbers[group] as number) + 1;
      numbers[group] = number;
      names[i] = `${stem}_${String(number).padStart(String(shared).length, '0')}${ending}`;
    }
    bases.fill(null);
    return names;
  }

  // Groups the rows by their rendered keys.
  #groupByText(exifMode: boolean, render: Renderer, scratch: Scratch): void {
    const rows = this.#rows;
    const { bases, groupOf, sizes, numbers } = scratch;
    const groups = new Map<string, number>();
    for (let i = 0; i < rows.length; i++) {
      // A render too long for any name leaves the file under its own, as the EXIF mode does.
      const base =
        exifMode && (rows[i] as FileInfo).exifStatus !== ExifStatus.SUCCESS ? null : render(i);
      // A row that keeps its name has no base here; its name still counts as taken.
      const key = base === null ? this.#lowerName(i) : render.key;
      let group = groups.get(key);
      if (group === undefined) {
        group = groups.size;
        groups.set(key, group);
        sizes[group] = 0;
        numbers[group] = 0;
      }
      bases[i] = base;
      groupOf[i] = group;
      sizes[group] = (sizes[group] as number) + 1;
    }
  }

  // When every value of the rule has one length in all rows and none changes with letter
  // case, two renders are equal exactly when their values and extensions are: the rows are
  // grouped by their values' numbers, and the texts need not be joined for the comparison.
  // False, grouping nothing, when the combinations exceed what one number holds exactly.
  #groupByValues(render: Renderer, scratch: Scratch): boolean {
    const rows = this.#rows;
    const { bases, groupOf, sizes, numbers, tuples } = scratch;
    this.#extensionIds ??= idsOf(this.#lowerExtensions);
    const columns = [...render.columns.map(valueIds), this.#extensionIds];
    const ids = columns.map((column) => column.ids);
    const radices: number[] = [];
    let span = 1;
    for (const { distinct } of columns) {
      radices.push(span);
      span *= Math.max(distinct, 1);
    }
    if (span > Number.MAX_SAFE_INTEGER) return false;
    tuples.clear();
    for (let i = 0; i < rows.length; i++) {
      let tuple = 0;
      for (let c = 0; c < ids.length; c++) {
        tuple += ((ids[c] as Int32Array)[i] as number) * (radices[c] as number);
      }
      bases[i] = render(i);
      const known = tuples.size;
      const group = tuples.groupOf(tuple);
      if (group === known) {
        sizes[group] = 0;
        numbers[group] = 0;
      }
      groupOf[i] = group;
      sizes[group] = (sizes[group] as number) + 1;
    }
    return true;
  }

  // Working arrays of a run, kept for the next one of the same listing.
  #scratch(count: number): Scratch {
    this.#work ??= {
      bases: new Array<string | null>(count).fill(null),
      groupOf: new Int32Array(count),
      sizes: new Int32Array(count),
      numbers: new Int32Array(count),
      tuples: new NumberGroups(count),
    };
    return this.#work;
  }
}
