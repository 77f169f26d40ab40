import type { ExifData } from '../../lib/file-data';
import { FORMAT_VARIABLES } from './format-variables';
import { getExtension, getStem, lowerExtension } from './name-parts';
import { sanitizeValue } from './sanitize-value';

export const DATE_PART_COUNT = 6;
// Whitespace and ":" count as "-", so "2024:05:01 08:30:00" splits like "2024-05-01-08-30-00".
const DATE_SEPARATOR = /[\s:-]/;
const BRACE = /[{}]/;
// No Windows path is longer than 32,767 UTF-16 units, so a longer render is never a usable
// name, and its file keeps the name it has. Values that hold placeholders could otherwise
// grow it exponentially, one placeholder inside the next, until the text no longer fits
// in memory.
export const MAX_RENDER_LENGTH = 32_767;

// A placeholder's name without its braces is the text it stands for when its value is
// missing; {current} shares {Current}'s.
const FALLBACKS: readonly string[] = FORMAT_VARIABLES.map((variable) =>
  variable === '{current}' ? 'Current' : variable.slice(1, -1),
);

// Where a placeholder's value comes from, before sanitising: `dateParts` are the six
// pieces of the row's date source (`datePartsOf`).
export function rawValue(
  index: number,
  filename: string,
  dateParts: readonly string[],
  exif: ExifData | null,
): string | null | undefined {
  if (index < DATE_PART_COUNT) return dateParts[index];
  switch (FORMAT_VARIABLES[index]) {
    case '{Date}':
      return exif?.Date?.replaceAll(':', '.');
    case '{Make}':
      return exif?.Make;
    case '{Camera}':
      return exif?.Camera;
    case '{Lens}':
      return exif?.Lens;
    case '{FocalLength}':
      return exif?.FocalLength;
    case '{Aperture}':
      return exif?.Aperture;
    case '{Shutter}':
      return exif?.Shutter;
    case '{ISO}':
      return exif?.ISO;
    default:
      return getStem(filename);
  }
}

// The capture date, else the creation text, cut into the pieces of the six date parts.
export function datePartsOf(created: string, exif: ExifData | null): string[] {
  return (exif?.Date || created || '').split(DATE_SEPARATOR, DATE_PART_COUNT);
}

// A value as the rule inserts it: sanitised, or the placeholder's fallback when missing.
export function insertedValue(index: number, raw: string | null | undefined): string {
  return sanitizeValue(raw || FALLBACKS[index]);
}

export function holdsBrace(value: string): boolean {
  return BRACE.test(value);
}

// One row's values as a render reads them.
export interface Values {
  get(index: number): string;
  // Whether the value of FORMAT_VARIABLES[index], once asked for, holds a brace.
  holdsBrace(index: number): boolean;
}

// One file's sanitised placeholder values, each worked out when first asked for. They
// depend on the file's record alone, not on the rule.
export class RowValues implements Values {
  readonly #values: (string | undefined)[] = [];
  #dateParts: string[] | undefined;
  // Bit n is set when the value of FORMAT_VARIABLES[n] holds a brace.
  #braces = 0;
  readonly #filename: string;
  readonly #created: string;
  readonly #exif: ExifData | null;

  constructor(filename: string, created: string, exif: ExifData | null) {
    this.#filename = filename;
    this.#created = created;
    this.#exif = exif;
  }

  get(index: number): string {
    let value = this.#values[index];
    if (value === undefined) {
      if (index < DATE_PART_COUNT) this.#dateParts ??= datePartsOf(this.#created, this.#exif);
      value = insertedValue(
        index,
        rawValue(index, this.#filename, this.#dateParts ?? [], this.#exif),
      );
      this.#values[index] = value;
      if (holdsBrace(value)) this.#braces |= 1 << index;
    }
    return value;
  }

  holdsBrace(index: number): boolean {
    return ((this.#braces >> index) & 1) !== 0;
  }
}

export const COUNT: number = FORMAT_VARIABLES.length;
export const VARIABLE_LENGTHS = FORMAT_VARIABLES.map((variable) => variable.length);
const INDEX_OF_NAME = new Map<string, number>(
  FORMAT_VARIABLES.map((variable, index) => [variable.slice(1, -1), index]),
);

// What lies between a "{" of the rule that begins no placeholder and the next such brace,
// when that is a "}" and placeholders stand between them: once those are replaced, the
// text between may spell a later placeholder's name ("{M{YYYY}e}" with YYYY = "ak").
interface Span {
  parts: (string | number)[];
  // The highest placeholder index among the parts.
  last: number;
}

// The rule's text cut into literal pieces and placeholder indexes.
export interface CompiledFormat {
  format: string;
  pieces: (string | number)[];
  // The indexes that the rule holds, ascending, and how often it holds each.
  used: number[];
  counts: number[];
  spans: Span[];
  // Whether lower-casing changes a literal piece.
  casedLiterals: boolean;
}

function spansOf(pieces: readonly (string | number)[]): Span[] {
  const spans: Span[] = [];
  let open: Span | undefined;
  const add = (text: string) => {
    if (!open || !text) return;
    const parts = open.parts;
    const end = parts.length - 1;
    if (typeof parts[end] === 'string') parts[end] += text;
    else parts.push(text);
  };
  for (const piece of pieces) {
    if (typeof piece === 'number') {
      if (open) {
        open.parts.push(piece);
        open.last = Math.max(open.last, piece);
      }
      continue;
    }
    let from = 0;
    for (let i = 0; i < piece.length; i++) {
      const char = piece[i];
      if (char !== '{' && char !== '}') continue;
      add(piece.slice(from, i));
      from = i + 1;
      // Without a placeholder between them, the text between the braces never changes,
      // and it spells no name, or the brace would have begun a placeholder.
      if (char === '}' && open && open.last >= 0) spans.push(open);
      open = char === '{' ? { parts: [], last: -1 } : undefined;
    }
    add(piece.slice(from));
  }
  return spans;
}

function compile(format: string): CompiledFormat {
  const pieces: (string | number)[] = [];
  const counts = new Array<number>(COUNT).fill(0);
  let literal = '';
  let rest = format;
  while (rest) {
    const open = rest.indexOf('{');
    if (open < 0) {
      literal += rest;
      break;
    }
    literal += rest.slice(0, open);
    rest = rest.slice(open);
    const index = FORMAT_VARIABLES.findIndex((variable) => rest.startsWith(variable));
    if (index < 0) {
      literal += '{';
      rest = rest.slice(1);
      continue;
    }
    if (literal) pieces.push(literal);
    literal = '';
    pieces.push(index);
    counts[index] = (counts[index] ?? 0) + 1;
    rest = rest.slice(FORMAT_VARIABLES[index]?.length ?? 0);
  }
  if (literal) pieces.push(literal);
  const used = counts.flatMap((count, index) => (count > 0 ? [index] : []));
  const casedLiterals = pieces.some(
    (piece) => typeof piece === 'string' && piece.toLowerCase() !== piece,
  );
  return { format, pieces, used, counts, spans: spansOf(pieces), casedLiterals };
}

// One rule serves every row of a run; keep the last one compiled.
let lastFormat: string | undefined;
let lastCompiled: CompiledFormat | undefined;

export function compiled(format: string): CompiledFormat {
  if (format !== lastFormat || !lastCompiled) {
    lastCompiled = compile(format);
    lastFormat = format;
  }
  return lastCompiled;
}

function spanText(span: Span, values: Values): string {
  let text = '';
  for (const part of span.parts) text += typeof part === 'string' ? part : values.get(part);
  return text;
}

// The plain rule from placeholder `from` on: every placeholder in the text as it stands,
// in their fixed order. Null when a replacement would grow the text beyond the longest
// usable name.
function replaceInTurn(format: string, values: Values, from: number): string | null {
  let text = format;
  for (let index = from; index < COUNT; index++) {
    const variable = FORMAT_VARIABLES[index] as string;
    if (!text.includes(variable)) continue;
    const pieces = text.split(variable);
    const value = values.get(index);
    const grown = text.length + (pieces.length - 1) * (value.length - variable.length);
    if (value.length > variable.length && grown > MAX_RENDER_LENGTH) return null;
    // split/join inserts the value literally, "$&" included.
    text = pieces.join(value);
  }
  return text;
}

// Renders `format` with one file's values and appends `extension`; null when the render
// would grow beyond the longest usable name.
//
// Replacing one placeholder after another gives the same text as filling the rule's
// pieces in a single pass until a step can find a placeholder that the rule did not hold
// as such: one that a value with a brace helps to form, or one that a span spells. The
// pieces are filled up to the first such step, the rest is replaced in turn.
export function renderFormat(format: string, values: Values, extension: string): string | null {
  return renderCompiled(compiled(format), values, extension);
}

export function renderCompiled(
  rule: CompiledFormat,
  values: Values,
  extension: string,
): string | null {
  const format = rule.format;
  let cut = COUNT;
  // The length after each step, as the plain rule would see it, and the first step that
  // grows it beyond the bound.
  let length = format.length;
  let tooLong = COUNT;
  for (const index of rule.used) {
    const growth = values.get(index).length - (VARIABLE_LENGTHS[index] ?? 0);
    length += (rule.counts[index] ?? 0) * growth;
    if (growth > 0 && length > MAX_RENDER_LENGTH && tooLong === COUNT) tooLong = index;
    if (values.holdsBrace(index)) {
      // Its own step comes before the value is in the text.
      cut = index + 1;
      break;
    }
  }
  for (const span of rule.spans) {
    if (span.last + 1 >= cut) continue;
    const spelled = INDEX_OF_NAME.get(spanText(span, values));
    if (spelled !== undefined && spelled > span.last && spelled < cut) cut = spelled;
  }
  if (tooLong < cut) return null;
  let text = '';
  for (const piece of rule.pieces) {
    if (typeof piece === 'string') text += piece;
    else text += piece < cut ? values.get(piece) : FORMAT_VARIABLES[piece];
  }
  if (cut < COUNT) {
    const rest = replaceInTurn(text, values, cut);
    if (rest === null) return null;
    text = rest;
  }
  return text + extension;
}

// Renders `format` for one file and appends the file's extension in lower case. `created`
// is the row's local creation text, the date's second source after the capture date.
// Placeholders are replaced one after another in their fixed order, so a value that holds
// a later placeholder's text is replaced in turn. A render too long for any name gives
// the file's own name, with its extension in lower case: the file keeps its name.
export function applyFormat(
  filename: string,
  format: string,
  created: string,
  exifData: ExifData | null,
): string {
  const values = new RowValues(filename, created, exifData);
  return (
    renderFormat(format, values, getExtension(filename).toLowerCase()) ?? lowerExtension(filename)
  );
}
