import {
  MAX_RENDER_LENGTH,
  renderCompiled,
  VARIABLE_LENGTHS,
  type CompiledFormat,
  type Values,
} from './apply-format';
import { filler } from './fill-pieces';
import type { ListedRows } from './listed-rows';
import type { Column, ValueColumns } from './value-columns';

// A render's row values, read from the listing's columns: one reader serves every row.
class ColumnReader implements Values {
  row = 0;
  readonly #columns: ValueColumns;
  readonly #rows: ListedRows;

  constructor(columns: ValueColumns, rows: ListedRows) {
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

// Flags of the rows where any of `flags` is set; null when none is.
function anyOf(flags: readonly (Uint8Array | null)[], count: number): Uint8Array | null {
  const set = flags.filter((each) => each !== null);
  if (set.length === 0) return null;
  if (set.length === 1) return set[0] as Uint8Array;
  const any = new Uint8Array(count);
  for (const each of set)
    for (let i = 0; i < count; i++) any[i] = (any[i] as number) | (each[i] as number);
  return any;
}

export interface Renderer {
  (row: number): string | null;
  key: string;
  // Whether the row's render fills the rule's pieces, and that text ending in the
  // extension as the file has it, or with no extension.
  filled: (row: number) => boolean;
  withEnding: (row: number) => string;
  stem: (row: number) => string;
  // The rule's value columns, and whether every row fills the pieces with values of one
  // length per column that lower-casing leaves alone. The rule's own text is the same in
  // every row, so lower-casing it keeps renders of other values apart.
  columns: Column[];
  tupled: boolean;
}

// Renders a row's base name and leaves its duplicate key in `key`; null when the render
// is too long for any name.
export function ruleRenderer(
  rule: CompiledFormat,
  valueColumns: ValueColumns,
  rows: ListedRows,
  extensions: readonly string[],
  lowerExtensions: readonly string[],
  noEndings: readonly string[],
): Renderer {
  const count = rows.records.length;
  const reader = new ColumnReader(valueColumns, rows);
  const columns: Column[] = rule.used.map((index) => valueColumns.column(index, rows));
  // A rule whose values hold no brace, that spells no placeholder between braces of its
  // own and cannot grow beyond the longest name renders by filling its pieces.
  let longest = rule.format.length;
  rule.used.forEach((index, i) => {
    const growth = (columns[i] as Column).longest - (VARIABLE_LENGTHS[index] ?? 0);
    if (growth > 0) longest += growth * (rule.counts[index] ?? 0);
  });
  const direct = rule.spans.length === 0 && longest <= MAX_RENDER_LENGTH;
  const braces = anyOf(
    columns.map((column) => column.braces),
    count,
  );
  // Windows compares names without regard to letter case. Lower-casing each piece alone
  // matches lower-casing the whole unless a piece holds a capital sigma, whose small form
  // depends on its neighbours; such a value counts as cased.
  const valuesCased = anyOf(
    columns.map((column) => column.cased),
    count,
  );
  const cased = rule.casedLiterals ? null : valuesCased;
  // The pieces as literals between value columns: literal, values, literal, ... literal.
  const literals: string[] = [''];
  const values: string[][] = [];
  for (const piece of rule.pieces) {
    if (typeof piece === 'string') {
      literals[literals.length - 1] += piece;
    } else {
      values.push(valueColumns.column(piece, rows).values);
      literals.push('');
    }
  }
  const fill = filler(literals, values, lowerExtensions);
  const render = ((row: number) => {
    let base: string | null;
    const plain = direct && (braces === null || braces[row] === 0);
    if (plain) {
      base = fill(row);
    } else {
      reader.row = row;
      base = renderCompiled(rule, reader, lowerExtensions[row] as string);
      if (base === null) return null;
    }
    const lower = !plain || rule.casedLiterals || (cased !== null && cased[row] === 1);
    render.key = lower ? base.toLowerCase() : base;
    return base;
  }) as Renderer;
  render.key = '';
  render.filled = (row) => direct && (braces === null || braces[row] === 0);
  render.withEnding = filler(literals, values, extensions);
  render.stem = filler(literals, values, noEndings);
  render.columns = columns;
  render.tupled =
    direct &&
    braces === null &&
    valuesCased === null &&
    columns.every((column) => column.shortest === column.longest);
  return render;
}
