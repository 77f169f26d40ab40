import type { Translate } from '../../i18n/translate';
import type { FileData } from '../../lib/file-data';
import { compiled, type CompiledFormat } from './apply-format';
import { ExifStatus } from './exif-status';
import type { FileRows } from './file-rows';
import { pathSeparator } from './get-dirname';
import { listedExtensions } from './listed-extensions';
import { ListedRows, Messages, NamedRows, type Names } from './listed-rows';
import { NumberGroups } from './number-groups';
import { collationOrder, currentCollationLocale, sortRecords } from './sort-records';
import { ruleRenderer, type Renderer } from './rule-renderer';
import { idsOf, valueIds, ValueColumns } from './value-columns';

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

// Names mostly differ from the first row on, so a new rule is told apart from the last after
// a name or two; only a rule that changes no name is compared to the end.
function sameNames(a: Names, b: Names): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a.name(i) !== b.name(i)) return false;
  return true;
}

// "_1", "_2", ... by the count of digits they are padded to.
function numberText(texts: string[][], number: number, shared: number): string {
  const digits = shared < 10 ? 1 : shared < 100 ? 2 : String(shared).length;
  const padded = (texts[digits] ??= []);
  return (padded[number] ??= `_${String(number).padStart(digits, '0')}`);
}

// The names of rows grouped by their values, each filled when first asked for: a keystroke
// then joins the names of the rows drawn, not of every row. `shared` is the size of each row's
// group, `numbers` its number there.
function filledNames(
  records: readonly FileData[],
  render: Renderer,
  extensions: readonly string[],
  shared: Int32Array,
  numbers: Int32Array,
): Names {
  const texts: string[][] = [];
  return {
    length: records.length,
    name(row: number): string {
      const size = shared[row] as number;
      // An empty name would name the folder itself; such a file keeps its name.
      if (size < 2) return render.withEnding(row) || (records[row] as FileData).filename;
      const suffix = numberText(texts, numbers[row] as number, size);
      return render.stem(row) + suffix + (extensions[row] as string);
    },
  };
}

// One listing of the back end, made ready for naming. The records' order, their extensions
// and every placeholder's values depend on the listing alone and are worked out once; each
// run then only renders the rule and numbers the duplicates, into a list of names. A row's
// `FileInfo` is made only when asked for, and keeps its object while its name and message
// stay; a run that changes no name gives the very rows of the last run.
export class Listing {
  #listed: ListedRows;
  // Each row's extension as it stands and lower-cased as renders end.
  #extensions: string[];
  #lowerExtensions: string[];
  // An empty ending for each row.
  #noEndings: string[] | undefined;
  // Each file's name in lower case: the key of a name that stays.
  #lowerNames: string[] | undefined;
  #columns: ValueColumns;
  #work: Scratch | undefined;
  // The lower-cased extensions as numbers.
  #extensionIds: { ids: Int32Array; distinct: number } | undefined;
  #locale: string | undefined;
  #last: { run: Run; rows: NamedRows } | undefined;

  // Sorts `records` in place by name.
  constructor(records: FileData[]) {
    this.#locale = currentCollationLocale();
    sortRecords(records, this.#locale);
    this.#listed = new ListedRows(records.slice(), pathSeparator());
    const { extensions, lowerExtensions, ids, distinct } = listedExtensions(records);
    this.#extensions = extensions;
    this.#lowerExtensions = lowerExtensions;
    this.#extensionIds = { ids, distinct };
    this.#columns = new ValueColumns();
  }

  // The rows under this rule, mode and language, in table order.
  name(exifMode: boolean, format: string, t: Translate): FileRows {
    const locale = currentCollationLocale();
    if (locale !== this.#locale) this.#sort(locale);
    const last = this.#last;
    const run = { exifMode, format, t };
    if (
      last?.run.exifMode === exifMode &&
      last.run.format === format &&
      last.run.t === t &&
      last.rows.paths === this.#listed.paths
    ) {
      return last.rows;
    }
    const names = this.#newNames(exifMode, compiled(format));
    const messages = last?.rows.messages.t === t ? last.rows.messages : new Messages(t);
    if (
      last &&
      last.rows.paths === this.#listed.paths &&
      sameNames(last.rows.names, names) &&
      this.#sameMessages(last.rows.messages, messages)
    ) {
      this.#last = { run, rows: last.rows };
      return last.rows;
    }
    const rows = new NamedRows(this.#listed, names, messages);
    this.#listed.newest = rows;
    this.#last = { run, rows };
    return rows;
  }

  #sameMessages(a: Messages, b: Messages): boolean {
    if (a === b || this.#listed.incomplete === 0) return true;
    return a.missing === b.missing && a.unknown === b.unknown;
  }

  // The collation follows the interface language under a C locale: a switch of language
  // may reorder the rows.
  #sort(locale: string | undefined): void {
    this.#locale = locale;
    const order = collationOrder(
      this.#listed.records.map((file) => file.filename),
      new Intl.Collator(locale, { numeric: true }),
    );
    const permute = <T>(items: T[]): T[] => order.map((i) => items[i] as T);
    // The rows come out anew, in the new order.
    this.#listed = this.#listed.reordered(order);
    this.#extensions = permute(this.#extensions);
    this.#lowerExtensions = permute(this.#lowerExtensions);
    this.#lowerNames = undefined;
    this.#extensionIds = undefined;
    this.#columns = new ValueColumns();
  }

  #lowerName(row: number): string {
    this.#lowerNames ??= this.#listed.records.map((file) => file.filename.toLowerCase());
    return this.#lowerNames[row] as string;
  }

  // Each row's proposed name: equal names (letter case aside) are numbered in table
  // order, padded to the digits of their count.
  #newNames(exifMode: boolean, rule: CompiledFormat): Names {
    const listed = this.#listed;
    const records = listed.records;
    const count = records.length;
    const scratch = this.#scratch(count);
    const { bases, groupOf, sizes, numbers } = scratch;
    const render = ruleRenderer(
      rule,
      this.#columns,
      listed,
      this.#extensions,
      this.#lowerExtensions,
      (this.#noEndings ??= new Array<string>(count).fill('')),
    );
    const keeps = exifMode && listed.incomplete > 0;
    const extensions = this.#extensions;
    // Rows grouped by their values need no text to be grouped: each name is filled, once and
    // whole, when it is asked for.
    if (render.tupled && !keeps && this.#groupByValues(render, scratch)) {
      const shared = new Int32Array(count);
      const numbered = new Int32Array(count);
      for (let i = 0; i < count; i++) {
        const group = groupOf[i] as number;
        const size = sizes[group] as number;
        shared[i] = size;
        if (size < 2) continue;
        const number = (numbers[group] as number) + 1;
        numbers[group] = number;
        numbered[i] = number;
      }
      return filledNames(records, render, extensions, shared, numbered);
    }
    this.#groupByText(exifMode, render, scratch);

    const names = new Array<string>(count);
    const numberTexts: string[][] = [];
    const lowerExtensions = this.#lowerExtensions;
    for (let i = 0; i < count; i++) {
      const base = bases[i];
      const filename = (records[i] as FileData).filename;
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
      names[i] = stem + numberText(numberTexts, number, shared) + ending;
    }
    bases.fill(null);
    return { length: count, name: (row) => names[row] as string };
  }

  // Groups the rows by their rendered keys.
  #groupByText(exifMode: boolean, render: Renderer, scratch: Scratch): void {
    const { status } = this.#listed;
    const { bases, groupOf, sizes, numbers } = scratch;
    const groups = new Map<string, number>();
    for (let i = 0; i < status.length; i++) {
      // A render too long for any name leaves the file under its own, as the EXIF mode does.
      const base = exifMode && status[i] !== ExifStatus.SUCCESS ? null : render(i);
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
    const count = this.#listed.records.length;
    const { groupOf, sizes, numbers, tuples } = scratch;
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
    for (let i = 0; i < count; i++) {
      let tuple = 0;
      for (let c = 0; c < ids.length; c++) {
        tuple += ((ids[c] as Int32Array)[i] as number) * (radices[c] as number);
      }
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
