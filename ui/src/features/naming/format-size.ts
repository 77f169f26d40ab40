const UNITS = ['bytes', 'KB', 'MB', 'GB', 'TB'] as const;
const STEP = 1000;

// Decimal units (SI), rounded to `decimals` places and written without trailing zeros.
export function formatSize(bytes: number, decimals = 1): string {
  if (bytes === 0) return '0 Byte';
  const index = Math.min(Math.floor(Math.log(bytes) / Math.log(STEP)), UNITS.length - 1);
  const scaled = bytes / STEP ** index;
  return `${Number(scaled.toFixed(decimals))} ${UNITS[index]}`;
}
