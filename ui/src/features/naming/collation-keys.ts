// A comparison of names of printable ASCII, and of the common ideographs, that orders them as
// a numeric collator does, so that most of a sort runs without calling the collator. The weights are read from the
// collator itself; the caller still checks the result with it, so a locale that orders
// them in some other way costs time, never order.

const FIRST = 0x20;
const LAST = 0x7e;
// The core block of unified ideographs: without a tailoring, the collator orders them by
// code point, after every ASCII character.
const HAN_FIRST = 0x4e00;
const HAN_LAST = 0x9fff;
const HAN_WEIGHT = 0x10000;
const ZERO = 0x30;
const NINE = 0x39;

export interface AsciiWeights {
  // Primary weight by character code; every digit weighs as the digits' mark.
  primary: Uint16Array;
  // Rank among characters of equal primary weight ("a" before "A").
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
  const collator = new Intl.Collator(locale, { numeric: true });
  const base = new Intl.Collator(locale, { numeric: true, sensitivity: 'base' });
  const chars: string[] = [];
  for (let code = FIRST; code <= LAST; code++) {
    if (code > ZERO && code <= NINE) continue;
    chars.push(String.fromCharCode(code));
  }
  chars.sort(collator.compare);
  const primary = new Uint16Array(LAST + 1);
  const tertiary = new Uint8Array(LAST + 1);
  let rank = 1;
  let within = 0;
  chars.forEach((char, i) => {
    if (i > 0 && base.compare(chars[i - 1] as string, char) !== 0) {
      rank++;
      within = 0;
    } else if (i > 0) {
      within++;
    }
    primary[char.charCodeAt(0)] = rank;
    tertiary[char.charCodeAt(0)] = within;
  });
  for (let code = ZERO + 1; code <= NINE; code++) primary[code] = primary[ZERO] as number;
  return { primary, tertiary, han: hanByCodePoint(collator, chars[chars.length - 1] as string) };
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

// Whether `compareAscii` can order `name`: printable ASCII, and core ideographs where they
// weigh by their code points.
export function isSimple(name: string, weights: AsciiWeights): boolean {
  for (let i = 0; i < name.length; i++) {
    const code = name.charCodeAt(i);
    if ((code < FIRST || code > LAST) && !(weights.han && isHan(code))) return false;
  }
  return true;
}

const primaryOf = (primary: Uint16Array, code: number) =>
  code <= LAST ? (primary[code] as number) : HAN_WEIGHT + code;
const tertiaryOf = (tertiary: Uint8Array, code: number) =>
  code <= LAST ? (tertiary[code] as number) : 0;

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

// Both names are simple (`isSimple`). The primary weights of the whole names decide first, runs
// of digits weighing as numbers; then the ranks within equal weights, letter by letter.
export function compareAscii(a: string, b: string, weights: AsciiWeights): number {
  const { primary, tertiary } = weights;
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
  // Equal weights: the names hold the same runs of digits and like characters in step.
  i = 0;
  j = 0;
  while (i < a.length) {
    const x = a.charCodeAt(i);
    if (isDigit(x)) {
      i = runEnd(a, i);
      j = runEnd(b, j);
      continue;
    }
    const order = tertiaryOf(tertiary, x) - tertiaryOf(tertiary, b.charCodeAt(j));
    if (order !== 0) return order;
    i++;
    j++;
  }
  return 0;
}
