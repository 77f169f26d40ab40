// The characters that Windows refuses in a file name.
const FORBIDDEN = /[\\/:*?"<>|]/;
const EVERY_FORBIDDEN = /[\\/:*?"<>|]/g;

export function sanitizeValue(value: string | null | undefined): string {
  if (!value) return '';
  // Most values hold none; testing first spares a copy of each.
  return FORBIDDEN.test(value) ? value.replace(EVERY_FORBIDDEN, ' ') : value;
}
