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

// How many numbers a date part's digits can spell: four for the year, two for the rest.
const PART_NUMBERS = [10000, 100, 100, 100, 100, 100];
const PART_DIGITS = [4, 2, 2, 2, 2, 2];

// The six date parts of a listing, a column each, with each row's part as a number that the
// rows of equal texts share: a plain date's digits give it without a lookup by text.
class DateParts {
  readonly values: string[][];
  readonly ids: Int32Array[];
  readonly distinct = [0, 0, 0, 0, 0, 0];
  // The number given to each value of digits, -1 before it is seen.
  readonly #byDigits = PART_NUMBERS.map((numbers) => new Int32Array(numbers).fill(-1));
  // The number given to each other text.
  readonly #byText = PART_NUMBERS.map(() => new Map<string, number>());
  // Each year's text by its value, shared by the rows of that year.
  readonly #years: string[] = [];

  constructor(count: number) {
    this.values = PART_NUMBERS.map(() => new Array<string>(count));
    this.ids = PART_NUMBERS.map(() => new Int32Array(count));
  }

  #idOfDigits(part: number, value: number): number {
    const known = this.#byDigits[part] as Int32Array;
    let id = known[value] as number;
    if (id < 0) {
      id = this.distinct[part] as number;
      this.distinct[part] = id + 1;
      known[value] = id;
    }
    return id;
  }

  #setPart(part: number, row: number, value: number, text: string): void {
    (this.values[part] as string[])[row] = text;
    (this.ids[part] as Int32Array)[row] = this.#idOfDigits(part, value);
  }

  // A date written as the value texts write it, "2024-05-01 08:30:00" (or with colons in the
  // date), gives its six parts without a split: the same texts, shared by every row. Every row
  // of a listing comes here once, mostly before the code is compiled: each digit is read once,
  // with no loop.
  plain(source: string, row: number): boolean {
    if (source.length !== 19) return false;
    const c4 = source.charCodeAt(4);
    const c7 = source.charCodeAt(7);
    if ((c4 !== 0x2d && c4 !== 0x3a) || (c7 !== 0x2d && c7 !== 0x3a)) return false;
    if (source.charCodeAt(10) !== 0x20 || source.charCodeAt(13) !== 0x3a) return false;
    if (source.charCodeAt(16) !== 0x3a) return false;
    const y0 = source.charCodeAt(0) - ZERO;
    const y1 = source.charCodeAt(1) - ZERO;
    const y2 = source.charCodeAt(2) - ZERO;
    const y3 = source.charCodeAt(3) - ZERO;
    const m0 = source.charCodeAt(5) - ZERO;
    const m1 = source.charCodeAt(6) - ZERO;
    const d0 = source.charCodeAt(8) - ZERO;
    const d1 = source.charCodeAt(9) - ZERO;
    const h0 = source.charCodeAt(11) - ZERO;
    const h1 = source.charCodeAt(12) - ZERO;
    const i0 = source.charCodeAt(14) - ZERO;
    const i1 = source.charCodeAt(15) - ZERO;
    const s0 = source.charCodeAt(17) - ZERO;
    const s1 = source.charCodeAt(18) - ZERO;
    // (9 - x) | x is negative exactly when x is no digit.
    const digits =
      (9 - y0) |
      y0 |
      (9 - y1) |
      y1 |
      (9 - y2) |
      y2 |
      (9 - y3) |
      y3 |
      ((9 - m0) | m0 | (9 - m1) | m1 | (9 - d0) | d0 | (9 - d1) | d1) |
      ((9 - h0) | h0 | (9 - h1) | h1 | (9 - i0) | i0 | (9 - i1) | i1) |
      ((9 - s0) | s0 | (9 - s1) | s1);
    if (digits < 0) return false;
    const year = y0 * 1000 + y1 * 100 + y2 * 10 + y3;
    this.#setPart(0, row, year, (this.#years[year] ??= source.slice(0, 4)));
    const month = m0 * 10 + m1;
    this.#setPart(1, row, month, TWO_DIGITS[month] as string);
    const day = d0 * 10 + d1;
    this.#setPart(2, row, day, TWO_DIGITS[day] as string);
    const hour = h0 * 10 + h1;
    this.#setPart(3, row, hour, TWO_DIGITS[hour] as string);
    const minute = i0 * 10 + i1;
    this.#setPart(4, row, minute, TWO_DIGITS[minute] as string);
    const second = s0 * 10 + s1;
    this.#setPart(5, row, second, TWO_DIGITS[second] as string);
    return true;
  }

  // A part's text of any other form; texts of digits take the numbers of the plain dates.
  other(part: number, row: number, text: string): void {
    (this.values[part] as string[])[row] = text;
    let value = text.length === PART_DIGITS[part] ? 0 : -1;
    for (let i = 0; value >= 0 && i < text.length; i++) {
      const digit = text.charCodeAt(i) - ZERO;
      value = digit >= 0 && digit <= 9 ? value * 10 + digit : -1;
    }
    let id: number;
    if (value >= 0) {
      id = this.#idOfDigits(part, value);
    } else {
      const known = this.#byText[part] as Map<string, number>;
      id = known.get(text) ?? -1;
      if (id < 0) {
        id = this.distinct[part] as number;
        this.distinct[part] = id + 1;
        known.set(text, id);
      }
    }
    (this.ids[part] as Int32Array)[row] = id;
  }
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
    const parts = new DateParts(count);
    // Rows whose parts were not read by `plain`; only these need checking for braces
    // and letter case.
    const other: number[] = [];
    for (let r = 0; r < count; r++) {
      const file = rows.records[r] as FileData;
      // The creation text is made only for a row without a capture date.
      const date = file.exifData?.Date;
      const created = date ? '' : rows.created(r);
      if (parts.plain(date || created, r)) continue;
      other.push(r);
      const pieces = datePartsOf(created, file.exifData);
      for (let i = 0; i < DATE_PART_COUNT; i++) {
        parts.other(i, r, pool.take(insertedValue(i, pieces[i])));
      }
    }
    parts.values.forEach((values, i) => {
      const column = columnOf(values, i === 0 ? 4 : 2, other);
      column.ids = parts.ids[i];
      column.distinct = parts.distinct[i];
      this.#columns[i] = column;
    });
  }
}

function valueOf(index: number, file: FileData): string {
  return insertedValue(index, rawValue(index, file.filename, [], file.exifData));
}
