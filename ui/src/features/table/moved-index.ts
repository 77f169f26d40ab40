// How far Page Up and Page Down move from the selected row: the rows in one view of the list
// above it and below it (rows differ in height, so the two can differ).
export interface PageRows {
  up: number;
  down: number;
}

// Where a key moves the selection from row `index` (-1: none) in a list of `count` rows;
// undefined for keys that do not move it.
export function movedIndex(
  key: string,
  index: number,
  count: number,
  page: PageRows,
): number | undefined {
  if (count === 0) return undefined;
  const clamp = (next: number) => Math.min(count - 1, Math.max(0, next));
  switch (key) {
    case 'ArrowDown':
      return clamp(index + 1);
    case 'ArrowUp':
      return index < 0 ? 0 : clamp(index - 1);
    case 'PageDown':
      return clamp(index + Math.max(1, page.down));
    case 'PageUp':
      return clamp(index - Math.max(1, page.up));
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return undefined;
  }
}

// Whether two lists hold the same paths in the same order; a new rule keeps them, so the rows'
// measured heights stay under their keys without a pass over the whole list.
export function samePaths(a: readonly string[], b: readonly string[]) {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) return false;
  }
  return true;
}
