import { describe, expect, it } from 'vitest';
import { ExifStatus } from '../naming/exif-status';
import type { FileInfo } from '../naming/file-info';
import { buildRenameBatch, reloadPaths } from './rename-batch';

const NOW = 1_700_000_000_000;
const T = String(NOW);

function row(filename: string, newFilename: string, dirname = '/photos'): FileInfo {
  return {
    created: '2024-05-01 08:30:00',
    pathname: `${dirname}/${filename}`,
    dirname,
    filename,
    newFilename,
    size: '1 KB',
    preview: true,
    exifStatus: ExifStatus.SUCCESS,
    exifMsg: '',
    exifData: null,
  };
}

const bytes = (text: string) => new TextEncoder().encode(text).length;
const lastName = (path: string) => path.slice(path.lastIndexOf('/') + 1);
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

describe('buildRenameBatch', () => {
  it.each<[string, FileInfo[], string, [string, string, string][]]>([
    ['no rows', [], '/', []],
    ['only unchanged rows', [row('a.jpg', 'a.jpg')], '/', []],
    [
      'changed rows in table order, unchanged ones left out',
      [row('b.jpg', 'x.jpg'), row('c.jpg', 'c.jpg'), row('a.jpg', 'y.jpg', '/other')],
      '/',
      [
        ['/photos/b.jpg', '/photos/x.jpg', `/photos/${T}_b.jpg`],
        ['/other/a.jpg', '/other/y.jpg', `/other/${T}_a.jpg`],
      ],
    ],
    [
      'a change of letter case only',
      [row('IMG_1.JPG', 'IMG_1.jpg')],
      '/',
      [['/photos/IMG_1.JPG', '/photos/IMG_1.jpg', `/photos/${T}_IMG_1.JPG`]],
    ],
    [
      'the backslash separator',
      [row('a.jpg', 'b.jpg', 'C:\\Pictures')],
      '\\',
      [['C:\\Pictures\\a.jpg', 'C:\\Pictures\\b.jpg', `C:\\Pictures\\${T}_a.jpg`]],
    ],
    [
      'the longest name that still takes the plain form (241 bytes)',
      [row(`${'a'.repeat(237)}.jpg`, 'b.jpg')],
      '/',
      [[`/photos/${'a'.repeat(237)}.jpg`, '/photos/b.jpg', `/photos/${T}_${'a'.repeat(237)}.jpg`]],
    ],
  ])('%s', (_, files, separator, expected) => {
    expect(buildRenameBatch(files, NOW, separator)).toEqual(expected);
  });

  it('uses one time value for the whole batch', () => {
    const batch = buildRenameBatch([row('a.jpg', 'x.jpg'), row('b.jpg', 'y.jpg')], 42, '/');
    expect(batch.map(([, , temporary]) => temporary)).toEqual([
      '/photos/42_a.jpg',
      '/photos/42_b.jpg',
    ]);
  });

  // Each of these would grow beyond 255 bytes as "T_name".
  it.each<[string, string[], string[]]>([
    ['81 CJK characters', [`${'漢'.repeat(81)}.jpg`], [`${T}_${'漢'.repeat(78)}~1.jpg`]],
    ['242 bytes', [`${'a'.repeat(238)}.jpg`], [`${T}_${'a'.repeat(235)}~1.jpg`]],
    ['255 bytes', [`${'a'.repeat(251)}.jpg`], [`${T}_${'a'.repeat(235)}~1.jpg`]],
    // 235 bytes hold "a" and 58 emoji of 4 bytes; the 59th would be cut in two.
    ['emoji at the cut', [`a${'😀'.repeat(62)}.jpg`], [`${T}_a${'😀'.repeat(58)}~1.jpg`]],
    [
      'two names that share their first 250 bytes',
      [`${'x'.repeat(250)}A.jpg`, `${'x'.repeat(250)}B.jpg`],
      [`${T}_${'x'.repeat(235)}~1.jpg`, `${T}_${'x'.repeat(235)}~2.jpg`],
    ],
    ['an extension too long to keep', [`a.${'e'.repeat(250)}`], [`${T}_a.${'e'.repeat(237)}~1`]],
  ])('shortens the temporary name of %s', (_, names, expected) => {
    const files = names.map((name, i) => row(name, `new${i}.jpg`));
    const temporary = buildRenameBatch(files, NOW, '/').map(([, , path]) => lastName(path));
    expect(temporary).toEqual(expected);
    for (const name of temporary) {
      expect(bytes(name)).toBeLessThanOrEqual(255);
      expect(name).not.toMatch(LONE_SURROGATE);
    }
  });

  it('keeps a shortened temporary path apart from every other path of the batch', () => {
    const long = `${'x'.repeat(250)}.jpg`;
    const first = `${T}_${'x'.repeat(235)}~1.jpg`;
    const second = `${T}_${'x'.repeat(235)}~2.jpg`;
    const files = [
      row(long, 'a.jpg'),
      // Another row is called, or is to be called, what the first choices would be.
      row('b.jpg', first.toUpperCase()),
      row(second, 'c.jpg'),
    ];
    const batch = buildRenameBatch(files, NOW, '/');
    expect(lastName(batch[0]?.[2] ?? '')).toBe(`${T}_${'x'.repeat(235)}~3.jpg`);
    const paths = batch.flat().map((path) => path.toLowerCase());
    expect(new Set(paths).size).toBe(paths.length);
  });
});

describe('reloadPaths', () => {
  it.each<[string, FileInfo[], string[], string[]]>([
    [
      'unchanged rows in table order, then the answered paths',
      [row('a.jpg', 'a.jpg'), row('b.jpg', 'x.jpg'), row('c.jpg', 'c.jpg', '/other')],
      ['/photos/x.jpg'],
      ['/photos/a.jpg', '/other/c.jpg', '/photos/x.jpg'],
    ],
    [
      'every row renamed',
      [row('b.jpg', 'y.jpg'), row('a.jpg', 'x.jpg')],
      ['/photos/y.jpg', '/photos/x.jpg'],
      ['/photos/y.jpg', '/photos/x.jpg'],
    ],
    [
      'a case change counts as renamed',
      [row('A.JPG', 'A.jpg')],
      ['/photos/A.jpg'],
      ['/photos/A.jpg'],
    ],
    ['no rows', [], [], []],
  ])('%s', (_, files, renamed, expected) => {
    expect(reloadPaths(files, renamed)).toEqual(expected);
  });
});
