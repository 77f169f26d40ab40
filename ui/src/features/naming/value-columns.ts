import { DATE_PART_COUNT, datePartsOf, holdsBrace, insertedValue, rawValue } from './apply-format';
import type { FileData } from '../../lib/file-data';
import type { ListedRows } from './listed-rows';
import { TextPool } from './record-facts';

// One placeholder's sanitised value for every row of a listing.
export interface Column {
  values: string[];
  // Rows whose value holds a brace, or null when none does.
  braces: Uint8Array | null;
  // Rows whose value lower-casing changes, or null when none does.
  cased: Uint8Array | null;
  longest: number;
  shortest: number;
  // Each row's value as a number that rows of equal values share, and the count of
  // numbers; made when first asked for (`valueIds`).
  ids?: Int32Array;
  distinct?: number;
}

// Numbers for the texts of `values`, equal texts sharing one.
export function idsOf(values: readonly string[]): { ids: Int32Array; distinct: number } {
  const known = new Map<string, number>();
  const ids = new Int32Array(values.length);
  let last = '';
  let lastId = -1;
  for (let row = 0; row < values.length; row++) {
    const value = values[row] as string;
    if (value !== last || lastId < 0) {
      let id = known.get(value);
      if (id === undefined) {
        id = known.size;
        known.set(value, id);
      }
      last = value;
      lastId = id;
    }
    ids[row] = lastId;
  }
  return { ids, distinct: known.size };
}

export function valueIds(column: Column): { ids: Int32Array; distinct: number } {
  if (!column.ids) {
    const { ids, distinct } = idsOf(column.values);
    column.ids = ids;
    column.distinct = distinct;
  }
  return { ids: column.ids, distinct: column.distinct ?? 0 };
}

function flag(flags: Uint8Array | null, count: number, row: number): Uint8Array {
  const set = flags ?? new Uint8Array(count);
  set[row] = 1;
  return set;
}

// `rows` are the rows to check, all when not given; the others hold digits only, at most
// `plainLength` of them.
function columnOf(values: string[], plainLength = 0, rows?: readonly number[]): Column {
  let braces: Uint8Array | null = null;
  let cased: Uint8Array | null = null;
  const somePlain = rows !== undefined && rows.length < values.length;
  let longest = somePlain ? plainLength : 0;
  let shortest = somePlain ? plainLength : Number.POSITIVE_INFINITY;
  const check = (row: number) => {
    const value = values[row] as string;
    if (value.length > longest) longest = value.length;
    if (value.length < shortest) shortest = value.length;
    if (holdsBrace(value)) braces = flag(braces, values.length, row);
    if (value.toLowerCase() !== value) cased = flag(cased, values.length, row);
  };
  if (rows) rows.forEach(check);
  else values.forEach((_, row) => check(row));
  return { values, braces, cased, longest, shortest };
}

const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => String(n).padStart(2, '0'));
const ZERO = 0x30;
// Where the digits stand in "2024-05-01 08:30:00".
const DIGITS = [0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18];

function twoAt(text: string, at: number): string {
  return TWO_DIGITS[(text.charCodeAt(at) - ZERO) * 10 + text.charCodeAt(at + 1) - ZERO] as string;
}

// The six date parts of a listing, a column each.
interface DateParts {
  year: string[];
  month: string[];
  day: string[];
  hour: string[];
  minute: string[];
  second: string[];
  // Each year's text by its number, shared by the rows of that year.
  years: string[];
}

// A date written as the value texts write it, "2024-05-01 08:30:00" (or with colons in the
// date), gives its six parts without a split: the same texts, shared by every row.
function plainDate(source: string, row: number, parts: DateParts): boolean {
  if (source.length !== 19) return false;
  const c4 = source.charCodeAt(4);
  const c7 = source.charCodeAt(7);
  if ((c4 !== 0x2d && c4 !== 0x3a) || (c7 !== 0x2d && c7 !== 0x3a)) return false;
  if (source.charCodeAt(10) !== 0x20 || source.charCodeAt(13) !== 0x3a) return false;
  if (source.charCodeAt(16) !== 0x3a) return false;
  for (let k = 0; k < DIGITS.length; k++) {
    const digit = source.charCodeAt(DIGITS[k] as number) - ZERO;
    if (digit < 0 || digit > 9) return false;
  }
  const year =
    (source.charCodeAt(0) - ZERO) * 1000 +
    (source.charCodeAt(1) - ZERO) * 100 +
    (source.charCodeAt(2) - ZERO) * 10 +
    (source.charCodeAt(3) - ZERO);
  parts.year[row] = parts.years[year] ??= source.slice(0, 4);
  parts.month[row] = twoAt(source, 5);
  parts.day[row] = twoAt(source, 8);
  parts.hour[row] = twoAt(source, 11);
  parts.minute[row] = twoAt(source, 14);
  parts.second[row] = twoAt(source, 17);
  return true;
}

// The values of a listing's rows by placeholder, each column made when a rule first
// needs it. They depend on the rows alone, so every later rule reuses them.
export class ValueColumns {
  readonly #columns: (Column | undefined)[] = [];

  // `rows` are the listing's rows in their order.
  column(index: number, rows: ListedRows): Column {
    let column = this.#columns[index];
    if (!column) {
      if (index < DATE_PART_COUNT) this.#makeDateParts(rows);
      else this.#columns[index] = columnOf(rows.records.map((file) => valueOf(index, file)));
      column = this.#columns[index] as Column;
    }
    return column;
  }

  // The six date parts come from one split of each row's date.
  #makeDateParts(rows: ListedRows): void {
    const count = rows.records.length;
    const pool = new TextPool();
    const column = () => new Array<string>(count);
    const parts: DateParts = {
      year: column(),
      month: column(),
      day: column(),
      hour: column(),
      minute: column(),
      second: column(),
      years: [],
    };
    const { year, month, day, hour, minute, second } = parts;
    const columns = [year, month, day, hour, minute, second];
    // Rows whose parts were not read by `plainDate`; only these need checking for braces
    // and letter case.
    const other: number[] = [];
    for (let r = 0; r < count; r++) {
      const file = rows.records[r] as FileData;
      // The creation text is made only for a row without a capture date.
      const date = file.exifData?.Date;
      const created = date ? '' : rows.created(r);
      if (plainDate(date || created, r, parts)) continue;
      other.push(r);
      const pieces = datePartsOf(created, file.exifData);
      for (let i = 0; i < DATE_PART_COUNT; i++) {
        (columns[i] as string[])[r] = pool.take(insertedValue(i, pieces[i]));
      }
    }
    columns.forEach((values, i) => {
      this.#columns[i] = columnOf(values, i === 0 ? 4 : 2, other);
    });
  }
}

function valueOf(index: number, file: FileData): string {
  return insertedValue(index, rawValue(index, file.filename, [], file.exifData));
}
