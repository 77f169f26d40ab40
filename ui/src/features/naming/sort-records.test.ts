import i18n from 'i18next';
import { describe, expect, it, vi } from 'vitest';
import type { FileData } from '../../lib/file-data';
import { buildFileList } from './build-file-list';
import { asciiWeights } from './collation-keys';
import { leadOrder } from './lead-order';
import { collationLocale, collationOrder, sortRecords } from './sort-records';
import { markT, record } from './test-records';
import { randomNames } from '../../test/random-names';

// What WebKitGTK reports when LANG is C, C.UTF-8 or POSIX, or unset.
const POSIX_DEFAULT = 'en-US-u-va-posix';
const UNSORTED = ['IMG_10.jpg', 'é.jpg', 'IMG_2.jpg', 'f.jpg', 'img_2.JPG', 'e.jpg'];
const EXPECTED = ['e.jpg', 'é.jpg', 'f.jpg', 'img_2.JPG', 'IMG_2.jpg', 'IMG_10.jpg'];

const names = (files: FileData[]) => files.map((file) => file.filename);

// The web view's default collator as it behaves under a C locale.
function posixSystem(language = 'C') {
  const RealCollator = Intl.Collator;
  vi.spyOn(Intl, 'Collator').mockImplementation(function (
    locales?: string | string[],
    options?: Intl.CollatorOptions,
  ) {
    return new RealCollator(locales ?? POSIX_DEFAULT, options);
  } as unknown as typeof Intl.Collator);
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language);
}

describe('collationLocale', () => {
  it.each<[string, string | undefined, string | undefined, string | undefined]>([
    [POSIX_DEFAULT, 'C', 'EN', 'en'],
    [POSIX_DEFAULT, 'C', 'ZH', 'zh'],
    [POSIX_DEFAULT, 'C', undefined, 'en'],
    [POSIX_DEFAULT, 'en-US', 'EN', 'en'],
    ['en-US-posix', 'en-US', 'ZH', 'zh'],
    ['en-US', 'POSIX', 'EN', 'en'],
    ['en-US', 'C.UTF-8', 'ZH', 'zh'],
    ['en-US', 'en-US', 'ZH', undefined],
    ['de-DE', 'de-DE', 'EN', undefined],
    ['zh-CN', 'zh-CN', 'EN', undefined],
    ['ca-ES', 'ca-ES', 'EN', undefined],
    ['en-US', undefined, 'EN', undefined],
  ])('default %s, system %s, interface %s: %s', (locale, system, ui, expected) => {
    expect(collationLocale(locale, system, ui)).toBe(expected);
  });
});

describe('sortRecords', () => {
  it('orders case and accents as lesser differences with the stand-in locale', () => {
    const posix = UNSORTED.map((name) => record(name));
    sortRecords(posix, POSIX_DEFAULT);
    // The fault the stand-in mends: capitals first, case no longer a lesser difference.
    expect(names(posix)).toEqual([
      'IMG_2.jpg',
      'IMG_10.jpg',
      'e.jpg',
      'é.jpg',
      'f.jpg',
      'img_2.JPG',
    ]);
    const files = UNSORTED.map((name) => record(name));
    sortRecords(files, collationLocale(POSIX_DEFAULT, 'C', 'EN'));
    expect(names(files)).toEqual(EXPECTED);
  });

  it('keeps equal names in listed order', () => {
    const files = ['/b/a.jpg', '/a/a.jpg', '/c/a.jpg'].map((pathname) =>
      record('a.jpg', { pathname }),
    );
    sortRecords(files, 'en');
    expect(files.map((file) => file.pathname)).toEqual(['/b/a.jpg', '/a/a.jpg', '/c/a.jpg']);
  });
});

describe('buildFileList under a C locale', () => {
  it.each(['C', 'POSIX', 'en-US'])('sorts by the interface language (system %s)', (language) => {
    posixSystem(language);
    const files = UNSORTED.map((name) => record(name));
    const rows = buildFileList(files, false, '{Current}', markT);
    expect(rows.map((row) => row.filename)).toEqual(EXPECTED);
  });

  it('sorts the same list again when the interface language changes', () => {
    posixSystem();
    const files = ['b.jpg', '中.jpg', 'a.jpg'].map((name) => record(name));
    buildFileList(files, false, '{Current}', markT);
    expect(names(files)).toEqual(['a.jpg', 'b.jpg', '中.jpg']);
    const before = i18n.language;
    i18n.language = 'ZH';
    try {
      buildFileList(files, false, '{Current}', markT);
    } finally {
      i18n.language = before;
    }
    expect(names(files)).toEqual(['中.jpg', 'a.jpg', 'b.jpg']);
  });
});

const ASCII_PIECES = [
  'a',
  'A',
  'b',
  'B',
  'z',
  'Z',
  '0',
  '00',
  '1',
  '01',
  '9',
  '10',
  '123',
  ' ',
  '_',
  '-',
  '.',
  '(',
  ')',
  '~',
  '!',
  'jpg',
  'JPG',
];
const HAN_PIECES = [...ASCII_PIECES, '照', '片', '中', '一', '龥'];
const OTHER_PIECES = [...ASCII_PIECES, 'é', 'É', '照', '片', 'ß', '\t'];

describe('collationOrder', () => {
  // The collator's own stable order, compare by compare.
  const reference = (names: string[], collator: Intl.Collator) =>
    names.map((_, i) => i).sort((a, b) => collator.compare(names[a] as string, names[b] as string));

  it.each<[string, Intl.CollatorOptions, readonly string[]]>([
    ['en', {}, ASCII_PIECES],
    ['zh', {}, ASCII_PIECES],
    [POSIX_DEFAULT, {}, ASCII_PIECES],
    ['en', {}, HAN_PIECES],
    ['zh', {}, HAN_PIECES],
    [POSIX_DEFAULT, {}, HAN_PIECES],
    ['en', {}, OTHER_PIECES],
    ['zh', {}, OTHER_PIECES],
    // Capitals first: the comparison built from the plain locale misorders, the check sees it.
    ['en', { caseFirst: 'upper' }, ASCII_PIECES],
    ['en', { caseFirst: 'upper' }, OTHER_PIECES],
  ])('orders as the %s collator %o does, from %#', (locale, options, pieces) => {
    const collator = new Intl.Collator(locale, { numeric: true, ...options });
    for (let seed = 1; seed <= 20; seed++) {
      const names = randomNames(200, seed, pieces);
      expect(collationOrder(names, collator)).toEqual(reference(names, collator));
    }
  });
});

// Camera names: a lead, a number and an ending, drawn from a few of each.
const NUMBERS = ['1', '2', '9', '10', '010', '0010', '99', '100', '0'];
// More digits than a double holds exactly.
const LONG_NUMBERS = [...NUMBERS, '12345678901234567', '12345678901234568'];

function cameraNames(
  count: number,
  seed: number,
  leads: readonly string[],
  numbers: readonly string[] = NUMBERS,
) {
  let state = seed;
  const next = (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return (state >>> 8) % below;
  };
  const endings = ['.jpg', '.JPG', '.jpeg', ' (2).jpg', '_1.jpg', '', 'a.jpg'];
  return Array.from({ length: count }, () => {
    const number = next(3) === 0 ? (numbers[next(numbers.length)] as string) : String(next(400));
    return `${leads[next(leads.length)]}${number}${endings[next(endings.length)]}`;
  });
}

describe('collationOrder of camera names', () => {
  const reference = (names: string[], collator: Intl.Collator) =>
    names.map((_, i) => i).sort((a, b) => collator.compare(names[a] as string, names[b] as string));
  const LEADS = ['IMG_', 'img_', 'Img_', 'DSC', 'dsc', 'photo (', 'été-', 'ete-', 'Été-', ''];

  // Czech weighs "ch" as one letter after "h", Swedish "å" after "z"; capitals first orders
  // case otherwise than the weights; long numbers exceed a double's digits.
  it.each<[string, Intl.CollatorOptions, readonly string[], readonly string[]]>([
    ['en', {}, LEADS, NUMBERS],
    ['de', {}, LEADS, NUMBERS],
    [POSIX_DEFAULT, {}, LEADS, NUMBERS],
    ['en', {}, LEADS, LONG_NUMBERS],
    ['cs', {}, ['ch', 'cz', 'h', 'CH', 'c', 'IMG_'], NUMBERS],
    ['sv', {}, ['å', 'z', 'a', 'IMG_'], NUMBERS],
    ['en', { caseFirst: 'upper' }, LEADS, NUMBERS],
    ['en', { ignorePunctuation: true }, LEADS, NUMBERS],
    // Digits compared one by one: the number does not decide.
    ['en', { numeric: false }, LEADS, NUMBERS],
  ])('orders as the %s collator %o does, from %#', (locale, options, leads, numbers) => {
    const collator = new Intl.Collator(locale, { numeric: true, ...options });
    for (let seed = 1; seed <= 10; seed++) {
      const names = cameraNames(300, seed, leads, numbers);
      expect(collationOrder(names, collator)).toEqual(reference(names, collator));
    }
  });

  // The names take the fast way, not the collator's own sort after a failed check.
  it.each(['en', 'de', POSIX_DEFAULT])('needs no fallback with the %s collator', (locale) => {
    const collator = new Intl.Collator(locale, { numeric: true });
    const weights = asciiWeights(collator.resolvedOptions().locale);
    const names = cameraNames(300, 7, LEADS);
    const { order, rest } = leadOrder(names, weights, collator.compare);
    expect(rest).toEqual([]);
    expect(order).toEqual(reference(names, collator));
  });

  it('follows a collator that does not weigh the number first', () => {
    const names = Array.from({ length: 12 }, (_, i) => `IMG_${12 - i}.jpg`);
    const collator = new Intl.Collator('en', { numeric: false });
    expect(collationOrder(names, collator)).toEqual(reference(names, collator));
  });

  it('keeps equal names and names of one number in listed order', () => {
    const names = ['IMG_2.jpg', 'IMG_02.jpg', 'IMG_2.jpg', 'img_2.jpg', 'IMG_2.jpg', 'IMG_1.jpg'];
    const collator = new Intl.Collator('en', { numeric: true });
    expect(collationOrder(names, collator)).toEqual(reference(names, collator));
  });
});
