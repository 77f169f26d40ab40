import type { ExifData } from '../../lib/file-data';
import { FORMAT_VARIABLES } from './format-variables';
import { getExtension, getStem } from './name-parts';
import { sanitizeValue } from './sanitize-value';

const DATE_PART_COUNT = 6;
// Whitespace and ":" count as "-", so "2024:05:01 08:30:00" splits like "2024-05-01-08-30-00".
const DATE_SEPARATOR = /[\s:-]/;
const BRACE = /[{}]/;
// No Windows path is longer than 32,767 UTF-16 units, so a longer render is never a usable
// name. Values that hold placeholders could otherwise grow it exponentially, one
// placeholder inside the next, until the text no longer fits in memory.
const MAX_RENDER_LENGTH = 32_767;

// A placeholder's name without its braces is the text it stands for when its value is
// missing; {current} shares {Current}'s.
const FALLBACKS: readonly string[] = FORMAT_VARIABLES.map((variable) =>
  variable === '{current}' ? 'Current' : variable.slice(1, -1),
);

// One file's sanitised placeholder values, each worked out when first asked for. They
// depend on the file's record alone, not on the rule.
export class RowValues {
  private readonly m_values: (string | undefined)[] = [];
  private m_dateParts: string[] | undefined;
  // Bit n is set when the value of FORMAT_VARIABLES[n] holds a brace.
  private m_braces = 0;

  constructor(
    private readonly m_filename: string,
    private readonly m_created: string,
    private readonly m_exif: ExifData | null,
  ) {}

  get(index: number): string {
    let value = this.m_values[index];
    if (value === undefined) {
      value = sanitizeValue(this.raw(index) || FALLBACKS[index]);
      this.m_values[index] = value;
      if (BRACE.test(value)) this.m_braces |= 1 << index;
    }
    return value;
  }

  // Whether any value asked for so far, among those in `mask`, holds a brace.
  hasBraces(mask: number): boolean {
    return (this.m_braces & mask) !== 0;
  }

  private raw(index: number): string | null | undefined {
    if (index < DATE_PART_COUNT) {
      this.m_dateParts ??= (this.m_exif?.Date || this.m_created || '').split(
        DATE_SEPARATOR,
        DATE_PART_COUNT,
      );
      return this.m_dateParts[index];
    }
    const exif = this.m_exif;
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
        return getStem(this.m_filename);
    }
  }
}

// The rule's text cut into literal pieces and placeholder indexes. When no literal holds a
// brace, replacing one placeholder after another gives the same text as filling the pieces
// in a single pass, as long as no value brings in a brace of its own.
interface CompiledFormat {
  pieces: (string | number)[];
  // Bit n is set when the rule holds FORMAT_VARIABLES[n].
  used: number;
  bracesOnlyInPlaceholders: boolean;
}

function compile(format: string): CompiledFormat {
  const pieces: (string | number)[] = [];
  let used = 0;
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
    used |= 1 << index;
    rest = rest.slice(FORMAT_VARIABLES[index]?.length ?? 0);
  }
  if (literal) pieces.push(literal);
  const literals = pieces.filter((piece) => typeof piece === 'string');
  return {
    pieces,
    used,
    bracesOnlyInPlaceholders: !literals.some((piece) => BRACE.test(piece)),
  };
}

// One rule serves every row of a run; keep the last one compiled.
let lastFormat: string | undefined;
let lastCompiled: CompiledFormat | undefined;

function compiled(format: string): CompiledFormat {
  if (format !== lastFormat || !lastCompiled) {
    lastCompiled = compile(format);
    lastFormat = format;
  }
  return lastCompiled;
}

// The plain rule: every placeholder in the text as it stands, in their fixed order. A
// replacement that would grow the text beyond the longest usable name is left out.
function replaceInTurn(format: string, values: RowValues): string {
  let text = format;
  FORMAT_VARIABLES.forEach((variable, index) => {
    if (!text.includes(variable)) return;
    const pieces = text.split(variable);
    const value = values.get(index);
    const grown = text.length + (pieces.length - 1) * (value.length - variable.length);
    if (value.length > variable.length && grown > MAX_RENDER_LENGTH) return;
    // split/join inserts the value literally, "$&" included.
    text = pieces.join(value);
  });
  return text;
}

// Renders `format` with one file's values, then appends `extension`.
export function renderFormat(format: string, values: RowValues, extension: string): string {
  const rule = compiled(format);
  if (rule.bracesOnlyInPlaceholders) {
    let text = '';
    for (const piece of rule.pieces) text += typeof piece === 'string' ? piece : values.get(piece);
    if (!values.hasBraces(rule.used) && text.length <= MAX_RENDER_LENGTH) return text + extension;
  }
  return replaceInTurn(format, values) + extension;
}

// Renders `format` for one file and appends the file's extension in lower case. `created`
// is the row's local creation text, the date's second source after the capture date.
// Placeholders are replaced one after another in their fixed order, so a value that holds
// a later placeholder's text is replaced in turn.
export function applyFormat(
  filename: string,
  format: string,
  created: string,
  exifData: ExifData | null,
): string {
  const values = new RowValues(filename, created, exifData);
  return renderFormat(format, values, getExtension(filename).toLowerCase());
}
