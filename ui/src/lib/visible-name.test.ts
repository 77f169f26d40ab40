import { describe, expect, it } from 'vitest';
import { visibleNameParts } from './visible-name';

const drawn = (name: string) =>
  visibleNameParts(name).map(({ text, isMark }) => (isMark ? `[${text}]` : text));

describe('visibleNameParts', () => {
  it.each([
    { name: 'IMG_0001.jpg', parts: ['IMG_0001.jpg'] },
    { name: '', parts: [''] },
    { name: '  two  blanks  .jpg', parts: ['  two  blanks  .jpg'] },
    { name: '照片 2024.jpg', parts: ['照片 2024.jpg'] },
    { name: 'photo\u202egpj.exe', parts: ['photo', '[⟨U+202E⟩]', 'gpj.exe'] },
    { name: '\u202ejpg', parts: ['[⟨U+202E⟩]', 'jpg'] },
    { name: 'a.jpg\ufeff', parts: ['a.jpg', '[⟨U+FEFF⟩]'] },
    { name: 'a\u200b\u200fb', parts: ['a', '[⟨U+200B⟩]', '[⟨U+200F⟩]', 'b'] },
    { name: 'line\nbreak\r.jpg', parts: ['line', '[⟨U+000A⟩]', 'break', '[⟨U+000D⟩]', '.jpg'] },
    {
      name: '\u0000\u001f\u007f\u009f',
      parts: ['[⟨U+0000⟩]', '[⟨U+001F⟩]', '[⟨U+007F⟩]', '[⟨U+009F⟩]'],
    },
    { name: 'x\u202a\u202dy', parts: ['x', '[⟨U+202A⟩]', '[⟨U+202D⟩]', 'y'] },
    { name: 'x\u2066\u2069y', parts: ['x', '[⟨U+2066⟩]', '[⟨U+2069⟩]', 'y'] },
    { name: 'x\u061c\u2028\u2060y', parts: ['x', '[⟨U+061C⟩]', '[⟨U+2028⟩]', '[⟨U+2060⟩]', 'y'] },
  ])('draws $name as $parts', ({ name, parts }) => {
    expect(drawn(name)).toEqual(parts);
  });

  it.each([
    // Neighbours of the hidden ranges are ordinary text.
    'a\u0020\u00a0\u00a1\u200a\u2010\u2027\u202f\u2065\u206a\ufefeb',
    'emoji 🚀 and accents é',
  ])('leaves ordinary characters as they are: %j', (name) => {
    expect(visibleNameParts(name)).toEqual([{ text: name, isMark: false }]);
  });
});
