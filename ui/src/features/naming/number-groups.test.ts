import { describe, expect, it } from 'vitest';
import { NumberGroups } from './number-groups';

// Group numbers as a Map hands them out: the first unseen key gets the next number.
function expected(keys: number[]): number[] {
  const known = new Map<number, number>();
  return keys.map((key) => {
    if (!known.has(key)) known.set(key, known.size);
    return known.get(key) as number;
  });
}

describe('NumberGroups', () => {
  it.each([
    ['no repeats', [0, 1, 2, 3]],
    ['repeats out of order', [5, 9, 5, 0, 9, 9, 0]],
    ['keys that differ only above 32 bits', [1, 2 ** 32 + 1, 2 ** 40 + 1, 1, 2 ** 32 + 1]],
    ['keys that differ only below 32 bits', [2 ** 45, 2 ** 45 + 1, 2 ** 45 + 2 ** 31, 2 ** 45]],
    ['the largest safe keys', [Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER - 1, 0]],
    ['keys a table size apart, which probe the same slots', [0, 32, 64, 96, 32, 0]],
  ])('numbers %s in the order first seen', (_, keys) => {
    const groups = new NumberGroups(keys.length);
    expect(keys.map((key) => groups.groupOf(key))).toEqual(expected(keys));
    expect(groups.size).toBe(new Set(keys).size);
  });

  it('holds as many distinct keys as it was made for', () => {
    const keys = Array.from({ length: 5000 }, (_, i) => ((i * 7919) % 5000) * 2 ** 20);
    const groups = new NumberGroups(keys.length);
    expect([...keys, ...keys].map((key) => groups.groupOf(key))).toEqual(
      expected([...keys, ...keys]),
    );
  });

  it('starts again after clear', () => {
    const groups = new NumberGroups(4);
    [7, 8, 9].forEach((key) => groups.groupOf(key));
    groups.clear();
    expect(groups.size).toBe(0);
    expect([9, 7, 9].map((key) => groups.groupOf(key))).toEqual([0, 1, 0]);
  });
});
