import { DATE_PART_COUNT, datePartsOf, holdsBrace, insertedValue, rawValue } from './apply-format';
import type { FileInfo } from './file-info';
import { TextPool } from './record-facts';

// One placeholder's sanitised value for every row of a listing.
export interface Column {
  values: string[];
  // Rows whose value holds a brace, or null when none does.
  braces: Uint8Array | null;
  // Rows whose value lower-casing changes, or null when none does.
  cased: Uint8Array | null;
  longest: number;
}

function flag(flags: Uint8Array | null, count: number, row: number): Uint8Array {
  const set = flags ?? new Uint8Array(count);
  set[row] = 1;
  return set;
}

function columnOf(values: string[]): Column {
  let braces: Uint8Array | null = null;
  let cased: Uint8Array | null = null;
  let longest = 0;
  values.forEach((value, row) => {
    if (value.length > longest) longest = value.length;
    if (holdsBrace(value)) braces = flag(braces, values.length, row);
    if (value.toLowerCase() !== value) cased = flag(cased, values.length, row);
  });
  return { values, braces, cased, longest };
}

// The values of a listing's rows by placeholder, each column made when a rule first
// needs it. They depend on the rows alone, so every later rule reuses them.
export class ValueColumns {
  readonly #columns: (Column | undefined)[] = [];

  // `rows` are the listing's rows in their order; only what they take from their records
  // is read.
  column(index: number, rows: readonly FileInfo[]): Column {
    let column = this.#columns[index];
    if (!column) {
      if (index < DATE_PART_COUNT) this.#makeDateParts(rows);
      else this.#columns[index] = columnOf(rows.map((row) => valueOf(index, row)));
      column = this.#columns[index] as Column;
    }
    return column;
  }

  // The six date parts come from one split of each row's date.
  #makeDateParts(rows: readonly FileInfo[]): void {
    const pool = new TextPool();
    const parts: string[][] = Array.from(
      { length: DATE_PART_COUNT },
      () => new Array<string>(rows.length),
    );
    rows.forEach((row, r) => {
      const pieces = datePartsOf(row.created, row.exifData);
      for (let i = 0; i < DATE_PART_COUNT; i++) {
        (parts[i] as string[])[r] = pool.take(insertedValue(i, pieces[i]));
      }
    });
    parts.forEach((values, i) => {
      this.#columns[i] = columnOf(values);
    });
  }
}

function valueOf(index: number, row: FileInfo): string {
  return insertedValue(index, rawValue(index, row.filename, [], row.exifData));
}
