import i18n from 'i18next';
import { isDeepStrictEqual } from 'node:util';
import { describe, expect, it, vi } from 'vitest';
import type { Translate } from '../../i18n/translate';
import { EXIF_KEYS, type ExifData, type FileData } from '../../lib/file-data';
import { buildFileList } from './build-file-list';
import { canPreview } from './can-preview';
import { ExifStatus } from './exif-status';
import type { FileInfo } from './file-info';
import { formatDate } from './format-date';
import { formatSize } from './format-size';
import { DEFAULT_FORMAT, FORMAT_VARIABLES } from './format-variables';
import { getDirname } from './get-dirname';
import { allRows, type FileRows } from './file-rows';
import { Listing } from './listing';
import { getExtension, getStem, lowerExtension } from './name-parts';
import { sanitizeValue } from './sanitize-value';
import { currentCollationLocale } from './sort-records';
import { completeExif, markT, record } from './test-records';

const names = (files: FileData[]) => files.map((file) => file.filename);
const newNames = (files: FileData[], exifMode = false, format = DEFAULT_FORMAT) =>
  buildFileList(files, exifMode, format, markT).map((row) => row.newFilename);

// Photos taken in the same second render to the same text.
const sameSecond = (count: number, extension = 'jpg') =>
  Array.from({ length: count }, (_, i) => record(`IMG_${i + 1}.${extension}`));

describe('buildFileList sorting', () => {
  it('sorts the records in place by name, numbers by value', () => {
    const files = ['IMG_10.jpg', 'IMG_2.jpg', '10.jpg', '9.jpg', 'b.jpg', 'a.jpg'].map((n) =>
      record(n),
    );
    const rows = buildFileList(files, false, '{Current}', markT);
    const expected = ['9.jpg', '10.jpg', 'a.jpg', 'b.jpg', 'IMG_2.jpg', 'IMG_10.jpg'];
    expect(names(files)).toEqual(expected);
    expect(rows.map((row) => row.filename)).toEqual(expected);
  });

  it('orders case and accent differences after the letters themselves', () => {
    const files = ['é.jpg', 'IMG_2.jpg', 'f.jpg', 'e.jpg', 'img_2.JPG'].map((n) => record(n));
    buildFileList(files, false, '{Current}', markT);
    expect(names(files)).toEqual(['e.jpg', 'é.jpg', 'f.jpg', 'img_2.JPG', 'IMG_2.jpg']);
  });

  it('keeps records with equal names in listed order', () => {
    const files = [
      record('a.jpg', { pathname: '/one/a.jpg' }),
      record('a.jpg', { pathname: '/two/a.jpg' }),
      record('0.jpg'),
      record('a.jpg', { pathname: '/three/a.jpg' }),
    ];
    const rows = buildFileList(files, false, '{Current}', markT);
    expect(rows.map((row) => row.pathname)).toEqual([
      '/photos/0.jpg',
      '/one/a.jpg',
      '/two/a.jpg',
      '/three/a.jpg',
    ]);
    // Each row keeps its own base name, so the two folders' a.jpg are numbered apart.
    expect(rows.map((row) => row.newFilename)).toEqual(['0.jpg', 'a_1.jpg', 'a_2.jpg', 'a_3.jpg']);
  });

  it('gives no rows for no records', () => {
    expect(buildFileList([], true, DEFAULT_FORMAT, markT)).toEqual([]);
  });
});

describe('buildFileList rows', () => {
  it('fills every field of a row and leaves the record as it was', () => {
    const exif = completeExif();
    const file = record('IMG_1.JPG', {
      pathname: '/photos/IMG_1.JPG',
      size: 1_234_567,
      exifData: exif,
    });
    const before = structuredClone(file);
    const [row] = buildFileList([file], false, DEFAULT_FORMAT, markT);
    expect(row).toEqual({
      created: '2023-01-02 03:04:05',
      pathname: '/photos/IMG_1.JPG',
      dirname: '/photos',
      filename: 'IMG_1.JPG',
      newFilename: '20240501 08.30.00.JPG',
      size: '1.2 MB',
      preview: true,
      exifStatus: ExifStatus.SUCCESS,
      exifMsg: '',
      exifData: exif,
    });
    expect(Object.keys(row ?? {})).toEqual([
      'created',
      'pathname',
      'dirname',
      'filename',
      'newFilename',
      'size',
      'preview',
      'exifStatus',
      'exifMsg',
      'exifData',
    ]);
    expect(file).toEqual(before);
  });

  it.each<[string, Partial<FileData>, ExifStatus, string]>([
    ['complete metadata', {}, ExifStatus.SUCCESS, ''],
    [
      'one value missing',
      { exifData: completeExif({ Lens: null }) },
      ExifStatus.WARNING,
      '<Missing EXIF data>',
    ],
    ['no metadata and no error', { exifData: null }, ExifStatus.WARNING, '<Missing EXIF data>'],
    ['empty values are present', { exifData: completeExif({ Lens: '' }) }, ExifStatus.SUCCESS, ''],
    [
      'the unknown format',
      { exifError: 'Unknown image format', exifData: null },
      ExifStatus.ERROR,
      '<Unknown image format>',
    ],
    [
      'another error, untranslated',
      { exifError: 'No EXIF data', exifData: null },
      ExifStatus.ERROR,
      'No EXIF data',
    ],
    [
      'an error wins over data',
      { exifError: 'Bad IFD', exifData: completeExif() },
      ExifStatus.ERROR,
      'Bad IFD',
    ],
    [
      'an empty error is none',
      { exifError: '', exifData: completeExif({ ISO: null }) },
      ExifStatus.WARNING,
      '<Missing EXIF data>',
    ],
  ])('status for %s', (_, overrides, status, message) => {
    const [row] = buildFileList([record('a.jpg', overrides)], false, DEFAULT_FORMAT, markT);
    expect(row?.exifStatus).toBe(status);
    expect(row?.exifMsg).toBe(message);
  });

  it('leaves the creation text empty for an invalid time', () => {
    const [row] = buildFileList(
      [record('a.jpg', { created: Number.NaN, exifData: null })],
      false,
      '{YYYY}',
      markT,
    );
    expect(row?.created).toBe('');
    expect(row?.newFilename).toBe('YYYY.jpg');
  });

  it('maps the status members back to their names', () => {
    expect([ExifStatus.SUCCESS, ExifStatus.WARNING, ExifStatus.ERROR]).toEqual([1, 2, 3]);
    expect(ExifStatus[2]).toBe('WARNING');
  });
});

describe('buildFileList numbering', () => {
  it.each([
    [9, ['_1', '_5', '_9']],
    [10, ['_01', '_05', '_10']],
    [12, ['_01', '_05', '_12']],
    [100, ['_001', '_005', '_100']],
  ])('pads %d duplicates to the digits of their count', (count, [first, fifth, last]) => {
    const result = newNames(sameSecond(count));
    expect(result).toHaveLength(count);
    expect(result[0]).toBe(`20240501 08.30.00${first}.jpg`);
    expect(result[4]).toBe(`20240501 08.30.00${fifth}.jpg`);
    expect(result[count - 1]).toBe(`20240501 08.30.00${last}.jpg`);
  });

  it('counts x.JPG and y.jpg as one name, each keeping its extension case', () => {
    expect(newNames([record('y.jpg'), record('x.JPG')])).toEqual([
      '20240501 08.30.00_1.JPG',
      '20240501 08.30.00_2.jpg',
    ]);
  });

  it('counts renders that differ only in letter case as one name', () => {
    const files = [
      record('1.jpg', { exifData: completeExif({ Make: 'Canon' }) }),
      record('2.jpg', { exifData: completeExif({ Make: 'CANON' }) }),
      record('3.jpg', { exifData: completeExif({ Make: 'Nikon' }) }),
    ];
    expect(newNames(files, false, '{Make}')).toEqual(['Canon_1.jpg', 'CANON_2.jpg', 'Nikon.jpg']);
  });

  it('gives every file of one extension the same name for a rule without placeholders', () => {
    const files = [record('a.jpg'), record('b.png'), record('c.JPG')];
    expect(newNames(files, false, 'holiday')).toEqual([
      'holiday_1.jpg',
      'holiday.png',
      'holiday_2.JPG',
    ]);
  });

  it('names files by their extension alone for the empty rule', () => {
    expect(newNames([record('x.JPG')], false, '')).toEqual(['.JPG']);
    expect(newNames([record('x.JPG'), record('y.jpg'), record('z.png')], false, '')).toEqual([
      '_1.JPG',
      '_2.jpg',
      '.png',
    ]);
  });

  it.each([
    [['x.İ'], ['R.İ']],
    [
      ['x.İ', 'y.İ'],
      ['R_1.İ', 'R_2.İ'],
    ],
  ])('cuts the stem of %j where lower-casing changes the extension', (files, expected) => {
    expect(
      newNames(
        files.map((name) => record(name)),
        false,
        'R',
      ),
    ).toEqual(expected);
  });

  it('keeps the name of a file without extension whose rule renders to nothing', () => {
    expect(newNames([record('README')], false, '')).toEqual(['README']);
    expect(newNames([record('README'), record('LICENSE')], false, '')).toEqual(['_1', '_2']);
  });

  it('keeps the name of a file whose render is too long, and counts that name as taken', () => {
    const files = [
      record('Canon.JPG', { exifData: completeExif({ Make: 'M'.repeat(40_000) }) }),
      record('IMG_1.jpg'),
    ];
    expect(newNames(files, false, '{Make}')).toEqual(['Canon.JPG', 'Canon_1.jpg']);
  });

  it('keeps a name that already is the new one', () => {
    const files = [
      record('20240501 08.30.00.jpg'),
      record('other.jpg', { exifData: completeExif({ Date: '2024:06:01 10:00:00' }) }),
    ];
    expect(newNames(files)).toEqual(['20240501 08.30.00.jpg', '20240601 10.00.00.jpg']);
  });

  it('gives a file without extension the whole render', () => {
    expect(
      newNames([
        record('clip'),
        record('a.jpg', { exifData: completeExif({ Date: '2020-01-01 00:00:01' }) }),
      ]),
    ).toEqual(['20200101 00.00.01.jpg', '20240501 08.30.00']);
    expect(newNames([record('clip'), record('clip2')])).toEqual([
      '20240501 08.30.00_1',
      '20240501 08.30.00_2',
    ]);
  });
});

describe('buildFileList in EXIF mode', () => {
  const incomplete = (name: string) => record(name, { exifData: completeExif({ Make: null }) });
  const unreadable = (name: string) =>
    record(name, { exifError: 'Unknown image format', exifData: null });

  it('leaves files without complete metadata under their names', () => {
    const files = [incomplete('b.JPG'), unreadable('c.PNG'), record('a.jpg')];
    expect(newNames(files, true)).toEqual(['20240501 08.30.00.jpg', 'b.JPG', 'c.PNG']);
    expect(newNames(files, false)).toEqual([
      '20240501 08.30.00_1.jpg',
      '20240501 08.30.00_2.JPG',
      // Unreadable: the date comes from the creation time.
      '20230102 03.04.05.PNG',
    ]);
  });

  it('counts a kept name as taken, letter case aside', () => {
    const files = [incomplete('20240501 08.30.00.JPG'), record('IMG_1.jpg')];
    expect(newNames(files, true)).toEqual(['20240501 08.30.00.JPG', '20240501 08.30.00_1.jpg']);
    // Capitals typed into the rule meet the kept name too.
    expect(newNames([incomplete('img.jpg'), record('x.JPG')], true, 'IMG')).toEqual([
      'img.jpg',
      'IMG_1.JPG',
    ]);
  });

  it('numbers rendered rows only, padded to the count that includes kept rows', () => {
    const files = [
      ...Array.from({ length: 9 }, (_, i) => record(`IMG_${i + 1}.jpg`)),
      incomplete('20240501 08.30.00.jpg'),
    ];
    const result = newNames(files, true);
    expect(result[0]).toBe('20240501 08.30.00.jpg');
    expect(result.slice(1, 3)).toEqual(['20240501 08.30.00_01.jpg', '20240501 08.30.00_02.jpg']);
    expect(result[9]).toBe('20240501 08.30.00_09.jpg');
  });

  it('keeps two kept files of the same name apart from the numbering', () => {
    const files = [incomplete('a.jpg'), incomplete('A.JPG')];
    expect(newNames(files, true)).toEqual(['a.jpg', 'A.JPG']);
  });
});

describe('buildFileList over repeated runs', () => {
  it('follows records that changed since the last run', () => {
    const files = [record('b.jpg'), record('a.jpg')];
    expect(newNames(files, false, '{Make}')).toEqual(['Canon_1.jpg', 'Canon_2.jpg']);
    const [first, second] = files as [FileData, FileData];
    first.exifData = completeExif({ Make: 'Nikon' });
    second.filename = '0.PNG';
    second.pathname = '/elsewhere/0.PNG';
    const rows = buildFileList(files, false, '{Make} {Current}', markT);
    expect(rows.map((row) => [row.pathname, row.dirname, row.newFilename, row.preview])).toEqual([
      ['/elsewhere/0.PNG', '/elsewhere', 'Canon 0.PNG', true],
      ['/photos/a.jpg', '/photos', 'Nikon a.jpg', true],
    ]);
    second.exifError = 'Unknown image format';
    second.exifData = null;
    second.created = new Date(2020, 1, 3, 4, 5, 6).getTime();
    second.size = 60_000_000;
    const [changed] = buildFileList(files, true, '{YYYY}', markT);
    expect(changed).toMatchObject({
      created: '2020-02-03 04:05:06',
      size: '60 MB',
      preview: false,
      exifStatus: ExifStatus.ERROR,
      exifMsg: '<Unknown image format>',
      newFilename: '0.PNG',
    });
  });

  it('follows metadata changed in place', () => {
    const files = [record('a.jpg'), record('b.jpg', { exifData: completeExif({ Make: 'Sony' }) })];
    expect(newNames(files, false, '{Make}')).toEqual(['Canon.jpg', 'Sony.jpg']);
    const exif = (files[0] as FileData).exifData as ExifData;
    exif.Make = 'Nikon';
    exif.Lens = null;
    const rows = buildFileList(files, true, '{Make}', markT);
    expect(rows.map((row) => [row.newFilename, row.exifStatus, row.exifMsg])).toEqual([
      ['a.jpg', ExifStatus.WARNING, '<Missing EXIF data>'],
      ['Sony.jpg', ExifStatus.SUCCESS, ''],
    ]);
    exif.Lens = 'RF50mm F1.8 STM';
    expect(newNames(files, true, '{Make}')).toEqual(['Nikon.jpg', 'Sony.jpg']);
  });

  it('sorts again when the order or the names of the same list change', () => {
    const files = ['c.jpg', 'a.jpg', 'b.jpg'].map((name) => record(name));
    buildFileList(files, false, '{Current}', markT);
    expect(names(files)).toEqual(['a.jpg', 'b.jpg', 'c.jpg']);
    files.reverse();
    buildFileList(files, false, '{Current}', markT);
    expect(names(files)).toEqual(['a.jpg', 'b.jpg', 'c.jpg']);
    (files[0] as FileData).filename = 'd.jpg';
    const rows = buildFileList(files, false, '{Current}', markT);
    expect(rows.map((row) => row.filename)).toEqual(['b.jpg', 'c.jpg', 'd.jpg']);
    files.push(record('0.jpg'));
    buildFileList(files, false, '{Current}', markT);
    expect(names(files)).toEqual(['0.jpg', 'b.jpg', 'c.jpg', 'd.jpg']);
    files[3] = record('a.jpg', { exifData: null });
    const replaced = buildFileList(files, false, '{Current}', markT);
    expect(replaced.map((row) => [row.filename, row.exifStatus])).toEqual([
      ['0.jpg', ExifStatus.SUCCESS],
      ['a.jpg', ExifStatus.WARNING],
      ['b.jpg', ExifStatus.SUCCESS],
      ['c.jpg', ExifStatus.SUCCESS],
    ]);
  });

  it('asks for each message in the current language on every run', () => {
    const files = [
      record('a.jpg', { exifData: null }),
      record('b.jpg', { exifError: 'Unknown image format', exifData: null }),
    ];
    const english = buildFileList(files, false, '', markT).map((row) => row.exifMsg);
    const chinese = buildFileList(files, false, '', (key) => `zh:${key}`).map((row) => row.exifMsg);
    expect(english).toEqual(['<Missing EXIF data>', '<Unknown image format>']);
    expect(chinese).toEqual(['zh:Missing EXIF data', 'zh:Unknown image format']);
  });

  it('splits folders at the separator of the web view of the moment', () => {
    const files = [record('a.jpg', { pathname: 'C:\\Pictures\\a.jpg' })];
    expect(buildFileList(files, false, '', markT)[0]?.dirname).toBe('');
    vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue('Mozilla/5.0 (Windows NT 10.0)');
    expect(buildFileList(files, false, '', markT)[0]?.dirname).toBe('C:\\Pictures');
  });
});

// The rows straight from their definition, one step after another: the yardstick of the
// engine's own passes.
function referenceRows(
  records: readonly FileData[],
  exifMode: boolean,
  format: string,
  t: Translate,
): FileInfo[] {
  const { compare } = new Intl.Collator(currentCollationLocale(), { numeric: true });
  const sorted = records.slice().sort((a, b) => compare(a.filename, b.filename));
  const rows = sorted.map((file): FileInfo => {
    const exif = file.exifData;
    const error = file.exifError;
    const status = error
      ? ExifStatus.ERROR
      : exif && EXIF_KEYS.every((key) => exif[key] !== null)
        ? ExifStatus.SUCCESS
        : ExifStatus.WARNING;
    const exifMsg =
      status === ExifStatus.SUCCESS
        ? ''
        : status === ExifStatus.WARNING
          ? t('Missing EXIF data')
          : error === 'Unknown image format'
            ? t('Unknown image format')
            : (error ?? '');
    return {
      created: formatDate(file.created),
      pathname: file.pathname,
      dirname: getDirname(file.pathname),
      filename: file.filename,
      newFilename: '',
      size: formatSize(file.size),
      preview: canPreview(file.filename, file.size),
      exifStatus: status,
      exifMsg,
      exifData: exif,
    };
  });
  const lowerExt = (name: string) => getExtension(name).toLowerCase();
  const bases = rows.map((row) => {
    if (exifMode && row.exifStatus !== ExifStatus.SUCCESS) return null;
    const exif = row.exifData;
    const dateParts = (exif?.Date || row.created || '').replace(/[\s:]/g, '-').split('-');
    const value = (index: number): string => {
      const variable = FORMAT_VARIABLES[index] as string;
      const key = variable.slice(1, -1);
      let raw: string | null | undefined;
      if (index < 6) raw = dateParts[index];
      else if (key === 'Date') raw = exif?.Date?.replaceAll(':', '.');
      else if (key === 'Current' || key === 'current') raw = getStem(row.filename);
      else raw = exif?.[key as keyof ExifData];
      return sanitizeValue(raw || (key === 'current' ? 'Current' : key));
    };
    let text = format;
    for (const [index, variable] of FORMAT_VARIABLES.entries()) {
      const pieces = text.split(variable);
      const inserted = value(index);
      const grown = text.length + (pieces.length - 1) * (inserted.length - variable.length);
      if (pieces.length > 1 && inserted.length > variable.length && grown > 32_767) return null;
      text = pieces.join(inserted);
    }
    return text + lowerExt(row.filename);
  });
  const keyOf = (i: number) =>
    (bases[i] ?? lowerExtension((rows[i] as FileInfo).filename)).toLowerCase();
  const counts = new Map<string, number>();
  rows.forEach((_, i) => counts.set(keyOf(i), (counts.get(keyOf(i)) ?? 0) + 1));
  const numbered = new Map<string, number>();
  rows.forEach((row, i) => {
    const base = bases[i];
    if (base === null || base === undefined) {
      row.newFilename = row.filename;
      return;
    }
    const stem = getExtension(row.filename)
      ? base.slice(0, base.length - lowerExt(row.filename).length)
      : base;
    const ending = getExtension(row.filename);
    const shared = counts.get(keyOf(i)) ?? 0;
    if (shared < 2) {
      row.newFilename = stem + ending || row.filename;
      return;
    }
    const number = (numbered.get(keyOf(i)) ?? 0) + 1;
    numbered.set(keyOf(i), number);
    row.newFilename = `${stem}_${String(number).padStart(String(shared).length, '0')}${ending}`;
  });
  return rows;
}

// The web view's default collator as it behaves under a C locale, where the order follows
// the interface language.
function posixSystem() {
  const RealCollator = Intl.Collator;
  vi.spyOn(Intl, 'Collator').mockImplementation(function (
    locales?: string | string[],
    options?: Intl.CollatorOptions,
  ) {
    return new RealCollator(locales ?? 'en-US-u-va-posix', options);
  } as unknown as typeof Intl.Collator);
  vi.spyOn(navigator, 'language', 'get').mockReturnValue('C');
}

// A small generator with a seed, so a failure repeats.
function random(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return Math.floor((state / 2_147_483_648) * below);
  };
}

describe('a listing named again and again', () => {
  const next = random(17_052_024);
  const pick = <T>(items: readonly T[]): T => items[next(items.length)] as T;
  // Pieces that make names collide, differ in letter case (the sigmas among them), hold
  // braces, forbidden characters and placeholders.
  const bits = ['a', 'A', 'b', 'IMG', 'img', 'ΑΣ', 'ας', 'σ', '中', 'é', 'e', '1', '2', '10'];
  const valueBits = [...bits, '', '{', '}', '/', ':', 'Make', '{ISO}', '{Make}', ' ', '2024'];
  const ruleBits = [...FORMAT_VARIABLES, ...FORMAT_VARIABLES, ...bits, '{', '}', '_', ' ', 'Σ'];
  const extensions = ['.jpg', '.JPG', '.png', '', '.İ', '.ΑΣ', '.heic', '.'];
  const text = (parts: readonly string[], most: number) =>
    Array.from({ length: next(most + 1) }, () => pick(parts)).join('');

  // Plain dates, a few of them, give date parts of one length in every row.
  const plainDates = ['2024:05:01 08:30:00', '2024-05-01 08:30:01', '2023-12-31 23:59:59'];

  function listing(count: number, plain = false): FileData[] {
    return Array.from({ length: count }, (_, i) => {
      const filename = `${text(bits, 3)}${pick(extensions)}`;
      if (plain) {
        // Values of two lengths that join to one text: "a" + "bc" and "ab" + "c".
        const exifData = completeExif({
          Date: pick(plainDates),
          Make: pick(['a', 'ab']),
          Camera: pick(['bc', 'c']),
        });
        return record(filename, { pathname: `/photos/${i}/${filename}`, exifData });
      }
      const kind = next(8);
      const exifData =
        kind === 0
          ? null
          : completeExif({
              Date: pick([
                null,
                '',
                '2024:05:01 08:30:00',
                '2024-05-01 08:30:0' + next(3),
                // Near the plain form: each goes through the general split.
                pick(['2024-05-01T08:30:00', '2024/05/01 08:30:00', '2024-05-01\t08:30:00']),
                pick(['2024-05-01 8:30:00 ', '２０２4-05-01 08:30:00', '2024-05-01 08:30:00Z']),
                'unknown',
                text(valueBits, 3),
              ]),
              Make: pick([null, 'Canon', 'CANON', text(valueBits, 2)]),
              Camera: kind === 1 ? null : pick(['EOS R6', text(valueBits, 2)]),
              ISO: pick(['100', '{Make}', text(valueBits, 2)]),
            });
      return record(filename, {
        pathname: `/photos/${i}/${filename}`,
        created: pick([new Date(2023, 0, 2, 3, 4, 5).getTime(), Number.NaN, 0]),
        size: pick([0, 1234, 50_000_001]),
        exifError: kind === 0 ? pick(['Unknown image format', 'No EXIF data']) : null,
        exifData,
      });
    });
  }

  it('gives the rows of a fresh build after every change, keeping the rows that stay', () => {
    posixSystem();
    const zhT: Translate = (key) => `zh:${key}`;
    const language = i18n.language;
    try {
      for (let round = 0; round < 30; round++) {
        const records = listing(1 + next(60));
        const engine = new Listing(records.map((file) => ({ ...file })));
        let previous: FileInfo[] | undefined;
        let previousList: FileRows | undefined;
        let snapshot: FileInfo[] = [];
        for (let step = 0; step < 25; step++) {
          // Mostly new rules, as keystrokes bring them; now and then the mode or the
          // language, which under a C locale also changes the order.
          const change = next(10);
          const exifMode = change === 0 ? true : change === 1 ? false : next(4) === 0;
          if (change === 2) i18n.language = i18n.language === 'ZH' ? 'EN' : 'ZH';
          const t = i18n.language === 'ZH' ? zhT : markT;
          const format =
            change === 3 && previous ? text(['{Current}', '{current}'], 1) : text(ruleBits, 6);
          const list = engine.name(exifMode, format, t);
          const rows = allRows(list);
          expect(rows).toEqual(referenceRows(records, exifMode, format, t));
          if (previous && previousList) {
            // Handed-out rows never change, and an older list still gives its own.
            expect(previous).toEqual(snapshot);
            expect(allRows(previousList)).toEqual(snapshot);
            const same = rows.every((row, i) => isDeepStrictEqual(row, previous?.[i]));
            if (same) expect(list).toBe(previousList);
            rows.forEach((row, i) => {
              const before = previous?.[i];
              if (before?.pathname === row.pathname && isDeepStrictEqual(before, row)) {
                expect(row).toBe(before);
              }
            });
          }
          previous = rows;
          previousList = list;
          snapshot = structuredClone(rows);
        }
      }
    } finally {
      i18n.language = language;
    }
  }, 60_000);

  it('numbers the same names as a fresh build when values have one length or two', () => {
    const dateRuleBits = [
      ...FORMAT_VARIABLES.slice(0, 6),
      '{Make}{Camera}',
      '{Make}',
      '_',
      ' ',
      'x',
      'X',
      '.',
    ];
    for (let round = 0; round < 40; round++) {
      const records = listing(1 + next(60), true);
      const engine = new Listing(records.map((file) => ({ ...file })));
      for (let step = 0; step < 10; step++) {
        const format = text(dateRuleBits, 4);
        const rows = allRows(engine.name(false, format, markT));
        expect(rows).toEqual(referenceRows(records, false, format, markT));
      }
    }
  });

  it('keeps the rows whose names stay, and the list when none changes', () => {
    const files = [
      record('x.jpg', { exifData: completeExif({ Make: 'A', Camera: 'A' }) }),
      record('y.jpg', { exifData: completeExif({ Make: 'C', Camera: 'B' }) }),
    ];
    const engine = new Listing(files);
    const firstList = engine.name(false, '{Make}', markT);
    const first = allRows(firstList);
    expect(engine.name(false, '{Make}', markT)).toBe(firstList);
    const byCamera = allRows(engine.name(false, '{Camera}', markT));
    expect(byCamera.map((row) => row.newFilename)).toEqual(['A.jpg', 'B.jpg']);
    expect(byCamera[0]).toBe(first[0]);
    expect(byCamera[1]).not.toBe(first[1]);
    expect(first[1]?.newFilename).toBe('C.jpg');
    // {Current} and {current} give the same names: the same list comes back.
    const current = engine.name(false, '{Current}', markT);
    expect(engine.name(false, '{current}', markT)).toBe(current);
  });
});
