import { describe, expect, it } from 'vitest';
import { scrollTopFor } from './scroll-to-row';
import { movedIndex, visibleRows } from './visible-rows';

describe('visibleRows', () => {
  it.each([
    { count: 0, top: 0, first: 0, last: 0 },
    { count: 5, top: 0, first: 0, last: 5 },
    { count: 10_000, top: 0, first: 0, last: 21 },
    { count: 10_000, top: 2800, first: 97, last: 121 },
    { count: 100, top: 2800, first: 97, last: 100 },
  ])('$count rows scrolled to $top', ({ count, top, first, last }) => {
    expect(visibleRows(count, 28, top, 500)).toEqual({ first, last });
  });
});

describe('movedIndex', () => {
  it.each([
    { key: 'ArrowDown', from: -1, to: 0 },
    { key: 'ArrowDown', from: 3, to: 4 },
    { key: 'ArrowDown', from: 9, to: 9 },
    { key: 'ArrowUp', from: -1, to: 0 },
    { key: 'ArrowUp', from: 0, to: 0 },
    { key: 'PageDown', from: 2, to: 6 },
    { key: 'PageDown', from: 8, to: 9 },
    { key: 'PageUp', from: 5, to: 1 },
    { key: 'PageUp', from: 2, to: 0 },
    { key: 'Home', from: 7, to: 0 },
    { key: 'End', from: -1, to: 9 },
    { key: 'ArrowLeft', from: 3, to: undefined },
    { key: 'a', from: 3, to: undefined },
  ])('$key from $from', ({ key, from, to }) => {
    expect(movedIndex(key, from, 10, 4)).toBe(to);
  });

  it('moves nowhere in an empty list', () => {
    expect(movedIndex('End', -1, 0, 4)).toBeUndefined();
  });
});

describe('scrollTopFor', () => {
  // Rows of 28 px under a 45 px header in a view 300 px high, of which 40 px fade.
  it.each([
    { index: 5, scrollTop: 0, top: 0 },
    { index: 0, scrollTop: 280, top: 0 },
    { index: 20, scrollTop: 0, top: 45 + 21 * 28 + 40 - 300 },
    { index: 12, scrollTop: 200, top: 200 },
  ])('row $index from $scrollTop', ({ index, scrollTop, top }) => {
    expect(scrollTopFor(index, 28, 45, scrollTop, 300)).toBe(top);
  });
});
