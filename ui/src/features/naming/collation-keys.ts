// A comparison of names of printable ASCII, accented Latin letters and the common ideographs
// that orders them as a numeric collator does, so that most of a sort runs without calling the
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

// Whether `compareAscii` can order `name`: printable ASCII, the accented letters that weigh as
// ASCII ones, and core ideographs where they weigh by their code points.
export function isSimple(name: string, weights: AsciiWeights): boolean {
  return simpleLeadEnd(name, weights) >= 0;
}

// Where the first digit of `name` stands (its length when it has none), or -1 when `name` is
// not simple (`isSimple`): the lead of `leadOrder` found in the same walk of the name.
export function simpleLeadEnd(name: string, weights: AsciiWeights): number {
  const { primary, han } = weights;
  let end = -1;
  for (let i = 0; i < name.length; i++) {
    const code = name.charCodeAt(i);
    if (code <= ACCENTED_LAST ? primary[code] === 0 : !(han && isHan(code))) return -1;
    if (end < 0 && code >= ZERO && code <= NINE) end = i;
  }
  return end < 0 ? name.length : end;
}

// Ideographs weigh above every letter.
const HAN_WEIGHT = 0x10000;

const primaryOf = (primary: Uint16Array, code: number) =>
  code <= ACCENTED_LAST ? (primary[code] as number) : HAN_WEIGHT + code;
const rankOf = (ranks: Uint8Array, code: number) =>
  code <= ACCENTED_LAST ? (ranks[code] as number) : 0;

const isDigit = (code: number) => code >= ZERO && code <= NINE;

function runEnd(text: string, from: number): number {
  let end = from;
  while (end < text.length && isDigit(text.charCodeAt(end))) end++;
  return end;
}

function skipZeros(text: string, from: number): number {
  let at = from;
  while (at < text.length && text.charCodeAt(at) === ZERO) at++;
  return at;
}

// Two runs of digits by their numbers: leading zeros count for nothing, then the count of
// digits, then the digits themselves.
function compareNumbers(
  a: string,
  aFrom: number,
  aEnd: number,
  b: string,
  bFrom: number,
  bEnd: number,
) {
  const aStart = skipZeros(a, aFrom);
  const bStart = skipZeros(b, bFrom);
  const digits = aEnd - aStart - (bEnd - bStart);
  if (digits !== 0) return digits;
  for (let i = aStart, j = bStart; i < aEnd; i++, j++) {
    const order = a.charCodeAt(i) - b.charCodeAt(j);
    if (order !== 0) return order;
  }
  return 0;
}

// Names of equal primary weights hold the same runs of digits and like letters in step: they
// are compared letter by letter by the lesser `ranks`, the runs of digits passed over.
function compareRanks(a: string, b: string, ranks: Uint8Array): number {
  let i = 0;
  let j = 0;
  while (i < a.length) {
    const x = a.charCodeAt(i);
    if (isDigit(x)) {
      i = runEnd(a, i);
      j = runEnd(b, j);
      continue;
    }
    const order = rankOf(ranks, x) - rankOf(ranks, b.charCodeAt(j));
    if (order !== 0) return order;
    i++;
    j++;
  }
  return 0;
}

// Both names are simple (`isSimple`). The primary weights of the whole names decide first, runs
// of digits weighing as numbers; then the accents, letter by letter; then the ranks within
// equal weights and accents.
export function compareAscii(a: string, b: string, weights: AsciiWeights): number {
  return (
    comparePrimary(a, b, weights) ||
    compareRanks(a, b, weights.secondary) ||
    compareRanks(a, b, weights.tertiary)
  );
}

// The primary weights alone: 0 for names that differ only in accents and case.
export function comparePrimary(a: string, b: string, weights: AsciiWeights): number {
  const { primary } = weights;
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    const x = a.charCodeAt(i);
    const y = b.charCodeAt(j);
    if (isDigit(x) && isDigit(y)) {
      const aEnd = runEnd(a, i);
      const bEnd = runEnd(b, j);
      const order = compareNumbers(a, i, aEnd, b, j, bEnd);
      if (order !== 0) return order;
      i = aEnd;
      j = bEnd;
      continue;
    }
    const order = primaryOf(primary, x) - primaryOf(primary, y);
    if (order !== 0) return order;
    i++;
    j++;
  }
  if (i < a.length) return 1;
  if (j < b.length) return -1;
  return 0;
}
