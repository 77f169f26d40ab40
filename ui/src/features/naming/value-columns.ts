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
  readonly #rows: readonly FileInfo[];
  readonly #columns: (Column | undefined)[] = [];

  constructor(rows: readonly FileInfo[]) {
    this.#rows = rows;
  }

  column(index: number): Column {
    let column = this.#columns[index];
    if (!column) {
      if (index < DATE_PART_COUNT) this.#makeDateParts();
      else this.#columns[index] = this.#make(index);
      column = this.#columns[index] as Column;
    }
    return column;
  }

  #make(index: number): Column {
    return columnOf(
      this.#rows.map((row) =>
        insertedValue(index, rawValue(index, row.filename, [], row.exifData)),
      ),
    );
  }

  // The six date parts come from one split of each row's date.
  #makeDateParts(): void {
    const pool = new TextPool();
    const parts: string[][] = Array.from(
      { length: DATE_PART_COUNT },
      () => new Array<string>(this.#rows.length),
    );
    this.#rows.forEach((row, r) => {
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
