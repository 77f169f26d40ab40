const DEFAULT_PATTERN = 'YYYY-mm-dd HH:MM:SS';

type Read = (date: Date) => number;

// Letter case tells month (m) from minute (M) and second (S) from millisecond (s).
const FIELDS: ReadonlyMap<string, Read> = new Map<string, Read>([
  ['Y', (d) => d.getFullYear()],
  ['m', (d) => d.getMonth() + 1],
  ['d', (d) => d.getDate()],
  ['H', (d) => d.getHours()],
  ['M', (d) => d.getMinutes()],
  ['S', (d) => d.getSeconds()],
  ['s', (d) => d.getMilliseconds()],
]);

type Piece = string | { read: Read; width: number };

// Only the first run of each letter is a field; later runs stay as typed. The numbers that
// replace a run hold no letters, so taking every letter's first run in the pattern as
// written is the same as replacing them one letter after another.
function compile(pattern: string): Piece[] {
  const pieces: Piece[] = [];
  const seen = new Set<string>();
  let literal = '';
  for (let i = 0; i < pattern.length;) {
    const letter = pattern.charAt(i);
    let end = i + 1;
    while (pattern.charAt(end) === letter) end++;
    const read = FIELDS.get(letter);
    if (read && !seen.has(letter)) {
      seen.add(letter);
      if (literal) pieces.push(literal);
      literal = '';
      pieces.push({ read, width: end - i });
    } else {
      literal += pattern.slice(i, end);
    }
    i = end;
  }
  if (literal) pieces.push(literal);
  return pieces;
}

// The table shows thousands of dates in one or two patterns; compile each only once.
const compiled = new Map<string, Piece[]>();

// Local time. A run of one letter gives the bare number, a longer run pads it with zeros
// to the run's length.
export function formatDate(value: Date | number, pattern: string = DEFAULT_PATTERN): string {
  const date = value instanceof Date ? value : new Date(value);
  if (Number.isNaN(date.getTime())) return '';
  let pieces = compiled.get(pattern);
  if (!pieces) {
    pieces = compile(pattern);
    compiled.set(pattern, pieces);
  }
  let text = '';
  for (const piece of pieces) {
    text += typeof piece === 'string' ? piece : String(piece.read(date)).padStart(piece.width, '0');
  }
  return text;
}
