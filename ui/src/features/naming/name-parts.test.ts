import { describe, expect, it } from 'vitest';
import { getExtension, getStem, lowerExtension, stripExtension } from './name-parts';

describe('name parts', () => {
  it.each`
    name           | stem       | extension  | stripped   | lowered
    ${'a.b.c'}     | ${'a.b'}   | ${'.c'}    | ${'a.b'}   | ${'a.b.c'}
    ${'abc'}       | ${'abc'}   | ${''}      | ${''}      | ${'abc'}
    ${'.jpg'}      | ${''}      | ${'.jpg'}  | ${''}      | ${'.jpg'}
    ${'IMG_1.JPG'} | ${'IMG_1'} | ${'.JPG'}  | ${'IMG_1'} | ${'IMG_1.jpg'}
    ${'Photo.'}    | ${'Photo'} | ${'.'}     | ${'Photo'} | ${'Photo.'}
    ${'A.B.HeIC'}  | ${'A.B'}   | ${'.HeIC'} | ${'A.B'}   | ${'A.B.heic'}
    ${''}          | ${''}      | ${''}      | ${''}      | ${''}
  `('$name', ({ name, stem, extension, stripped, lowered }) => {
    expect(getStem(name)).toBe(stem);
    expect(getExtension(name)).toBe(extension);
    expect(stripExtension(name)).toBe(stripped);
    expect(lowerExtension(name)).toBe(lowered);
  });
});
