// Sort keys for names of printable ASCII, accented Latin letters and the common ideographs that
// order them as a numeric collator does, so that most of a sort runs without calling the
// collator. The weights are read from the collator itself; the caller still checks the result
// with it, so a locale that orders them in some other way costs time, never order.

const FIRST = 0x20;
const LAST = 0x7e;
// The core block of unified ideographs: without a tailoring, the collator orders them by
// code point, after every ASCII character.
const HAN_FIRST = 0x4e00;
const HAN_LAST = 0x9fff;
const ZERO = 0x30;
const NINE = 0x39;

// Latin letters with accents (the Latin-1 Supplement and Latin Extended-A blocks): each that
// the collator weighs as one ASCII letter takes that letter's primary weight and an accent.
const ACCENTED_FIRST = 0xc0;
const ACCENTED_LAST = 0x17f;

export interface AsciiWeights {
  // Primary weight by character code, 0 for a character outside the simple ones; every digit
  // weighs as the digits' mark, and "é" as "e".
  primary: Uint16Array;
  // Rank of the accent among characters of equal primary weight ("e" before "é").
  secondary: Uint8Array;
  // Rank among characters of equal primary weight and accent ("a" before "A").
  tertiary: Uint8Array;
  // Whether ideographs of the core block weigh by their code points: not so where the
  // locale orders them otherwise, by reading for one.
  han: boolean;
}

// Ideographs spread over the core block, each pair checked in both orders.
const HAN_SAMPLE = [0x4e00, 0x4e01, 0x4e2d, 0x5170, 0x5b57, 0x6587, 0x7167, 0x7247, 0x8449, 0x9fa5];

function hanByCodePoint(collator: Intl.Collator, lastAscii: string): boolean {
  const sample = HAN_SAMPLE.map((code) => String.fromCharCode(code));
  return sample.every(
    (char, i) =>
      collator.compare(lastAscii, char) < 0 &&
      (i === 0 || collator.compare(sample[i - 1] as string, char) < 0),
  );
}

function weightsOf(locale: string): AsciiWeights {
  const options = { numeric: true } as const;
  const collator = new Intl.Collator(locale, options);
  const base = new Intl.Collator(locale, { ...options, sensitivity: 'base' });
  const accent = new Intl.Collator(locale, { ...options, sensitivity: 'accent' });
  const chars: string[] = [];
  for (let code = FIRST; code <= ACCENTED_LAST; code++) {
    if ((code > ZERO && code <= NINE) || (code > LAST && code < ACCENTED_FIRST)) continue;
    chars.push(String.fromCharCode(code));
  }
  chars.sort(collator.compare);
  const primary = new Uint16Array(ACCENTED_LAST + 1);
  const secondary = new Uint8Array(ACCENTED_LAST + 1);
  const tertiary = new Uint8Array(ACCENTED_LAST + 1);
  // Runs of characters of one primary weight, in the collator's order; a run without an ASCII
  // character (an "æ" that weighs as two letters) is left out.
  let rank = 0;
  let start = 0;
  while (start < chars.length) {
    let end = start + 1;
    while (
      end < chars.length &&
      base.compare(chars[end - 1] as string, chars[end] as string) === 0
    ) {
      end++;
    }
    const run = chars.slice(start, end);
    start = end;
    if (!run.some((char) => char.charCodeAt(0) <= LAST)) continue;
    rank++;
    let accents = 0;
    let within = 0;
    run.forEach((char, i) => {
      if (i > 0 && accent.compare(run[i - 1] as string, char) !== 0) {
        accents++;
        within = 0;
      } else if (i > 0) {
        within++;
      }
      const code = char.charCodeAt(0);
      primary[code] = rank;
      secondary[code] = accents;
      tertiary[code] = within;
    });
  }
  for (let code = ZERO + 1; code <= NINE; code++) primary[code] = primary[ZERO] as number;
  const last = chars.filter((char) => primary[char.charCodeAt(0)] !== 0).pop() ?? '~';
  return { primary, secondary, tertiary, han: hanByCodePoint(collator, last) };
}

const known = new Map<string, AsciiWeights>();

// `locale` is the collator's resolved locale.
export function asciiWeights(locale: string): AsciiWeights {
  let weights = known.get(locale);
  if (!weights) {
    weights = weightsOf(locale);
    known.set(locale, weights);
  }
  return weights;
}

const isHan = (code: number) => code >= HAN_FIRST && code <= HAN_LAST;

// Whether `collationKey` can order `name`: printable ASCII, the accented letters that weigh as
// ASCII ones, and core ideographs where they weigh by their code points.
export function isSimple(name: string, weights: AsciiWeights): boolean {
  const { primary, han } = weights;
  for (let i = 0; i < name.length; i++) {
    const code = name.charCodeAt(i);
    if (code <= ACCENTED_LAST ? primary[code] === 0 : !(han && isHan(code))) return false;
  }
  return true;
}

const isDigit = (code: number) => code >= ZERO && code <= NINE;

// Key units above the separator between a key's two parts.
const UNIT = 0x20;
const key: number[] = [];
const accents: number[] = [];
const lesser: number[] = [];

// A text whose plain order (code unit by code unit) is the numeric collator's order of simple
// names (`isSimple`): the primary weights of the whole name first, each run of digits as one
// number (leading zeros count for nothing, then the count of digits, then the digits); then,
// each after a separator below every unit, the accents and the ranks within equal weights,
// letter by letter. A sort then compares texts as the engine does natively, with no call per
// comparison.
export function collationKey(name: string, weights: AsciiWeights): string {
  const { primary, secondary, tertiary } = weights;
  const digitWeight = UNIT + (primary[ZERO] as number);
  key.length = 0;
  accents.length = 0;
  lesser.length = 0;
  let i = 0;
  while (i < name.length) {
    const code = name.charCodeAt(i);
    if (isDigit(code)) {
      // A run of zeros alone is the number 0, with no digits left.
      let start = i;
      while (start < name.length && name.charCodeAt(start) === ZERO) start++;
      let end = start;
      while (end < name.length && isDigit(name.charCodeAt(end))) end++;
      key.push(digitWeight, UNIT + (end - start));
      for (let d = start; d < end; d++) key.push(name.charCodeAt(d));
      i = end;
      continue;
    }
    if (code <= ACCENTED_LAST) {
      key.push(UNIT + (primary[code] as number));
      accents.push(UNIT + (secondary[code] as number));
      lesser.push(UNIT + (tertiary[code] as number));
    } else {
      // An ideograph of the core block, which weighs by its code point above every letter.
      key.push(code);
      accents.push(UNIT);
      lesser.push(UNIT);
    }
    i++;
  }
  key.push(0, ...accents, 0, ...lesser);
  return String.fromCharCode(...key);
}
