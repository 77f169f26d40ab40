// A comparison of names of printable ASCII that orders them as a numeric collator does, so
// that most of a sort runs without calling the collator. The weights are read from the
// collator itself; the caller still checks the result with it, so a locale that orders
// ASCII in some other way costs time, never order.

const FIRST = 0x20;
const LAST = 0x7e;
const ZERO = 0x30;
const NINE = 0x39;

export interface AsciiWeights {
  // Primary weight by character code; every digit weighs as the digits' mark.
  primary: Uint16Array;
  // Rank among characters of equal primary weight ("a" before "A").
  tertiary: Uint8Array;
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
  return { primary, tertiary };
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

export function isPrintableAscii(name: string): boolean {
  for (let i = 0; i < name.length; i++) {
    const code = name.charCodeAt(i);
    if (code < FIRST || code > LAST) return false;
  }
  return true;
}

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

// Both names are printable ASCII. The primary weights of the whole names decide first, runs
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
    const order = (primary[x] as number) - (primary[y] as number);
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
    const order = (tertiary[x] as number) - (tertiary[b.charCodeAt(j)] as number);
    if (order !== 0) return order;
    i++;
    j++;
  }
  return 0;
}
