import { formatDate } from './format-date';

const MINUTE = 60_000;
const DAY = 86_400_000;
// Time zones change their offset at a quarter hour at the finest, so an offset found at both
// ends of a quarter holds all through it.
const QUARTER = 15 * MINUTE;
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => String(n).padStart(2, '0'));

// The civil date of a count of days since 1970-01-01, in the proleptic Gregorian calendar.
function civil(days: number): [number, number, number] {
  const z = days + 719_468;
  const era = Math.floor(z / 146_097);
  const doe = z - era * 146_097;
  const yoe = Math.floor(
    (doe - Math.floor(doe / 1460) + Math.floor(doe / 36_524) - Math.floor(doe / 146_096)) / 365,
  );
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const day = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const month = mp < 10 ? mp + 3 : mp - 9;
  return [yoe + era * 400 + (month <= 2 ? 1 : 0), month, day];
}

function text(local: number): string | null {
  const days = Math.floor(local / DAY);
  const [year, month, day] = civil(days);
  if (year < 1000 || year > 9999) return null;
  const seconds = Math.floor((local - days * DAY) / 1000);
  const hour = Math.floor(seconds / 3600);
  const minute = Math.floor(seconds / 60) % 60;
  return `${year}-${TWO_DIGITS[month]}-${TWO_DIGITS[day]} ${TWO_DIGITS[hour]}:${TWO_DIGITS[minute]}:${TWO_DIGITS[seconds % 60]}`;
}

// The creation texts of one listing: `formatDate` with its default pattern. A listing's
// times fall into few quarter hours, so each quarter's offset from UTC is asked for once and
// the rest is arithmetic; a quarter where the offset changes, or where the arithmetic
// disagrees with the date's own reading, goes through `formatDate`.
export class CreatedTexts {
  // Offset in minutes by quarter, or null where the quarter goes through `formatDate`.
  readonly #offsets = new Map<number, number | null>();

  text(ms: number): string {
    if (!Number.isFinite(ms)) return formatDate(ms);
    const quarter = Math.floor(ms / QUARTER);
    let offset = this.#offsets.get(quarter);
    if (offset === undefined) {
      const start = quarter * QUARTER;
      const first = new Date(start).getTimezoneOffset();
      const last = new Date(start + QUARTER - 1).getTimezoneOffset();
      offset = first === last && text(start - first * MINUTE) === formatDate(start) ? first : null;
      this.#offsets.set(quarter, offset);
    }
    return (offset === null ? null : text(ms - offset * MINUTE)) ?? formatDate(ms);
  }
}
