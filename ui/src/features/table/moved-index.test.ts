import { describe, expect, it } from 'vitest';
import { movedIndex, samePaths } from './moved-index';

const page = { up: 5, down: 10 };

describe('movedIndex', () => {
  it.each([
    { key: 'ArrowDown', index: -1, count: 3, next: 0 },
    { key: 'ArrowDown', index: 0, count: 3, next: 1 },
    { key: 'ArrowDown', index: 2, count: 3, next: 2 },
    { key: 'ArrowUp', index: -1, count: 3, next: 0 },
    { key: 'ArrowUp', index: 0, count: 3, next: 0 },
    { key: 'ArrowUp', index: 2, count: 3, next: 1 },
    { key: 'Home', index: 40, count: 50, next: 0 },
    { key: 'End', index: -1, count: 50, next: 49 },
    // Page moves take the rows of one view in their own direction, and stop at the ends.
    { key: 'PageDown', index: 0, count: 50, next: 10 },
    { key: 'PageDown', index: 45, count: 50, next: 49 },
    { key: 'PageUp', index: 30, count: 50, next: 25 },
    { key: 'PageUp', index: 3, count: 50, next: 0 },
    { key: 'Enter', index: 3, count: 50, next: undefined },
    { key: 'ArrowDown', index: -1, count: 0, next: undefined },
  ])('$key from $index of $count goes to $next', ({ key, index, count, next }) => {
    expect(movedIndex(key, index, count, page)).toBe(next);
  });

  it('moves a page by one row at least, so a row taller than the view is left', () => {
    expect(movedIndex('PageDown', 4, 10, { up: 0, down: 0 })).toBe(5);
    expect(movedIndex('PageUp', 4, 10, { up: 0, down: 0 })).toBe(3);
  });
});

describe('samePaths', () => {
  it.each([
    { a: ['/a', '/b'], b: ['/a', '/b'], same: true },
    { a: [], b: [], same: true },
    { a: ['/a', '/b'], b: ['/b', '/a'], same: false },
    { a: ['/a'], b: ['/a', '/b'], same: false },
  ])('$a and $b: $same', ({ a, b, same }) => {
    expect(samePaths(a, b)).toBe(same);
  });
});
