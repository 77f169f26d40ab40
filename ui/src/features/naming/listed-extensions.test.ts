import { describe, expect, it } from 'vitest';
import { listedExtensions } from './listed-extensions';
import { record } from './test-records';

const extensionOf = (name: string) => {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot);
};

describe('listedExtensions', () => {
  // Past the extensions found among those seen, the rest are looked up by text.
  it.each([4, 40])('gives each name its extension, numbered by lower case (%i kinds)', (kinds) => {
    const stems = ['a', 'b.c', 'dot.', '.hidden', 'two.İ'];
    const names = Array.from({ length: 200 }, (_, i) => {
      const kind = (i * 7) % kinds;
      return `${stems[i % stems.length]}${i % 3 === 0 ? '.X' : '.x'}${kind}`;
    });
    names.push('end.', 'İ.İ', 'plain', '.jpg', '');
    const { extensions, lowerExtensions, ids, distinct } = listedExtensions(
      names.map((name) => record(name)),
    );
    expect(extensions).toEqual(names.map(extensionOf));
    expect(lowerExtensions).toEqual(names.map((name) => extensionOf(name).toLowerCase()));
    const lowers = [...new Set(lowerExtensions)];
    expect(distinct).toBe(lowers.length);
    expect([...ids]).toEqual(lowerExtensions.map((lower) => lowers.indexOf(lower)));
  });
});
