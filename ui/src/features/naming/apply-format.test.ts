import { describe, expect, it } from 'vitest';
import type { ExifData } from '../../lib/file-data';
import { applyFormat, renderFormat, RowValues } from './apply-format';
import { DEFAULT_FORMAT, FORMAT_VARIABLES } from './format-variables';
import { completeExif } from './test-records';

const created = '2023-01-02 03:04:05';

describe('applyFormat', () => {
  it.each<[string, string, ExifData | null, string]>([
    ['IMG_7.JPG', DEFAULT_FORMAT, completeExif(), '20240501 08.30.00.jpg'],
    // Without metadata the date parts come from the creation text.
    ['IMG_7.JPG', DEFAULT_FORMAT, null, '20230102 03.04.05.jpg'],
    ['IMG_7.JPG', DEFAULT_FORMAT, completeExif({ Date: null }), '20230102 03.04.05.jpg'],
    ['IMG_7.JPG', DEFAULT_FORMAT, completeExif({ Date: '' }), '20230102 03.04.05.jpg'],
    [
      'IMG_7.JPG',
      '{YYYY}-{MM}-{DD}_{hh}{mm}{ss}',
      completeExif({ Date: 'unknown' }),
      'unknown-MM-DD_hhmmss.jpg',
    ],
    ['a.jpg', '{Date}', completeExif(), '2024-05-01 08.30.00.jpg'],
    ['a.jpg', '{Date}|{YYYY}', null, 'Date|2023.jpg'],
    [
      'a.jpg',
      '{Make} {Camera} {Lens} {FocalLength} {Aperture} {Shutter} {ISO}',
      completeExif(),
      'Canon EOS R6 RF24-105mm F4 L IS USM 50 4 1 250 100.jpg',
    ],
    [
      'a.jpg',
      '{Make} {Camera} {Lens} {FocalLength} {Aperture} {Shutter} {ISO}',
      null,
      'Make Camera Lens FocalLength Aperture Shutter ISO.jpg',
    ],
    ['a.jpg', '{Make}-{Lens}', completeExif({ Make: '', Lens: null }), 'Make-Lens.jpg'],
    ['Holiday.01.HEIC', '{Current}_{current}', null, 'Holiday.01_Holiday.01.heic'],
    ['.jpg', '{Current}', completeExif(), 'Current.jpg'],
    ['README', '{Current}-{YYYY}', null, 'README-2023'],
    ['clip', DEFAULT_FORMAT, null, '20230102 03.04.05'],
  ])('%s with %j', (filename, format, exif, expected) => {
    expect(applyFormat(filename, format, created, exif)).toBe(expected);
  });

  it('matches placeholders exactly, letter case included', () => {
    expect(applyFormat('a.JPG', '{yyyy}{Yyyy}{ISO}{iso}{ Make}', created, completeExif())).toBe(
      '{yyyy}{Yyyy}100{iso}{ Make}.jpg',
    );
  });

  it('blanks the forbidden characters of values but keeps those typed in the rule', () => {
    const exif = completeExif({ Make: 'A/B', Camera: 'x\\y:z*?"<>|' });
    expect(applyFormat('a.jpg', '{Make}/{Camera}', created, exif)).toBe('A B/x y z      .jpg');
  });

  it('inserts values literally', () => {
    const exif = completeExif({ Make: '$&', Camera: "$1$'$`$$" });
    expect(applyFormat('a.jpg', '{Make}+{Camera}', created, exif)).toBe("$&+$1$'$`$$.jpg");
  });

  it('replaces a later placeholder that an earlier value brought in, but not an earlier one', () => {
    const exif = completeExif({ Make: '{ISO}', Camera: '{YYYY}', ISO: '800' });
    expect(applyFormat('a.jpg', '{Make} {Camera}', created, exif)).toBe('800 {YYYY}.jpg');
  });

  it('replaces a placeholder that an earlier value completes with the rule text around it', () => {
    const exif = completeExif({ Date: 'ak 05 01' });
    expect(applyFormat('a.jpg', '{M{YYYY}e}-{MM}', created, exif)).toBe('Canon-05.jpg');
    expect(applyFormat('a.jpg', '{{YYYY}}', created, completeExif())).toBe('{2024}.jpg');
    expect(applyFormat('a.jpg', '{Make', created, completeExif({ Make: 'x' }))).toBe('{Make.jpg');
  });

  // Such a file keeps its name, with its extension in lower case like every base name.
  it.each<[string, string, string, Partial<ExifData>, string]>([
    // Each value holds the next placeholder many times over: replaced in full, the name
    // would need gigabytes.
    [
      'nested placeholders',
      'a.jpg',
      '{Date}',
      { Date: '{Make}'.repeat(5000), Make: '{Camera}'.repeat(4000) },
      'a.jpg',
    ],
    [
      'a value that fits, then one that does not',
      'a.JPG',
      '{Make}',
      { Make: '{Camera}'.repeat(4000), Camera: 'x'.repeat(100) },
      'a.jpg',
    ],
    ['one long value', 'a.jpg', '{Make}', { Make: 'M'.repeat(40_000) }, 'a.jpg'],
    [
      'the longest render',
      'a.jpg',
      '{Lens}',
      { Lens: 'L'.repeat(32_767) },
      `${'L'.repeat(32_767)}.jpg`,
    ],
    ['one unit more', 'a.jpg', '-{Lens}', { Lens: 'L'.repeat(32_767) }, 'a.jpg'],
    ['a value used twice', 'a.jpg', '{Lens}-{Lens}', { Lens: 'L'.repeat(20_000) }, 'a.jpg'],
    // The bound holds at each step: shorter values later do not make up for it.
    [
      'a step beyond the bound',
      'a.jpg',
      `{Lens}${'{ISO}'.repeat(600)}`,
      { Lens: 'L'.repeat(30_000), ISO: '1' },
      'a.jpg',
    ],
  ])(
    'keeps the name for a render beyond any usable length: %s',
    (_, name, format, values, expected) => {
      expect(applyFormat(name, format, created, completeExif(values))).toBe(expected);
    },
  );

  it('renders each rule afresh when rules alternate', () => {
    expect(applyFormat('a.jpg', '{ISO}', created, completeExif())).toBe('100.jpg');
    expect(applyFormat('a.jpg', '{Make}', created, completeExif())).toBe('Canon.jpg');
    expect(applyFormat('a.jpg', '{ISO}', created, completeExif({ ISO: '200' }))).toBe('200.jpg');
  });

  it('takes the date parts from whitespace- and colon-separated pieces', () => {
    expect(
      applyFormat(
        'a.jpg',
        '{YYYY}|{MM}|{DD}|{hh}|{mm}|{ss}',
        '',
        completeExif({ Date: '2024:05:01\t08:30' }),
      ),
    ).toBe('2024|05|01|08|30|ss.jpg');
    // An empty piece falls back like a missing one.
    expect(applyFormat('a.jpg', '{YYYY}|{MM}|{DD}', '', completeExif({ Date: '2024--01' }))).toBe(
      '2024|MM|01.jpg',
    );
    expect(applyFormat('a.jpg', '{YYYY}{MM}', '', null)).toBe('YYYYMM.jpg');
  });

  it('gives the extension alone for the empty rule', () => {
    expect(applyFormat('x.JPG', '', created, completeExif())).toBe('.jpg');
    expect(applyFormat('x', '', created, completeExif())).toBe('');
  });

  it('knows the sixteen placeholders in order', () => {
    expect(FORMAT_VARIABLES).toEqual([
      '{YYYY}',
      '{MM}',
      '{DD}',
      '{hh}',
      '{mm}',
      '{ss}',
      '{Date}',
      '{Make}',
      '{Camera}',
      '{Lens}',
      '{FocalLength}',
      '{Aperture}',
      '{Shutter}',
      '{ISO}',
      '{Current}',
      '{current}',
    ]);
    expect(DEFAULT_FORMAT).toBe('{YYYY}{MM}{DD} {hh}.{mm}.{ss}');
  });
});

// The plain rule, one placeholder after another on the text as it stands.
function stepByStep(format: string, value: (index: number) => string): string | null {
  let text = format;
  for (const [index, variable] of FORMAT_VARIABLES.entries()) {
    const pieces = text.split(variable);
    if (pieces.length < 2) continue;
    const inserted = value(index);
    const growth = (pieces.length - 1) * (inserted.length - variable.length);
    if (inserted.length > variable.length && text.length + growth > 32_767) return null;
    text = pieces.join(inserted);
  }
  return text;
}

function expectSameAsStepByStep(filename: string, format: string, exif: ExifData | null) {
  const values = new RowValues(filename, created, exif);
  const plain = stepByStep(format, (index) => values.get(index));
  expect(renderFormat(format, new RowValues(filename, created, exif), '')).toBe(plain);
}

// A small generator with a seed, so a failure repeats.
function random(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return Math.floor((state / 2_147_483_648) * below);
  };
}

describe('renderFormat against the plain rule', () => {
  it.each<[string, string, Partial<ExifData> | null, string]>([
    ['a.jpg', '{YYYY}{MM}{DD} {h', {}, '20240501 {h'],
    ['a.jpg', '{{YYYY}', {}, '{2024'],
    ['a.jpg', '{Y{MM}', {}, '{Y05'],
    ['a.jpg', '}{YYYY}{', {}, '}2024{'],
    ['a.jpg', '{h}{hh}{', {}, '{h}08{'],
    // A stray brace pair around placeholders whose values spell a later name.
    ['a.jpg', '{M{YYYY}e}', { Date: 'ak' }, 'Canon'],
    ['a.jpg', '{M{DD}{hh}e}', { Date: '2024-05-a k' }, 'Canon'],
    ['a.jpg', '{M{DD}{hh}e', { Date: '2024-05-a k' }, '{Make'],
    // ...and the name it spells is replaced in turn once more.
    ['a.jpg', '{{M{YYYY}e}}', { Date: 'ak', Make: 'ISO' }, '100'],
    // A name that comes before the last placeholder between the braces stays.
    ['a.jpg', '{Y{Make}Y}', { Make: 'YY' }, '{YYYY}'],
    ['a.jpg', '{{Make}{Make}}', { Make: 'I' }, '{II}'],
    // Values that bring braces or whole placeholders.
    ['a.jpg', '{Make}O}', { Make: '{IS' }, '100'],
    ['a.jpg', '{Make} {Camera}', { Make: '{ISO}', Camera: '{YYYY}' }, '100 {YYYY}'],
    ['a.jpg', '{Make}{Camera}', { Make: '{IS', Camera: 'O}' }, '100'],
    ['a.jpg', '{Camera}{Make}', { Make: 's}', Camera: '{Len' }, 'RF24-105mm F4 L IS USM'],
    ['a.jpg', '{Make}{Camera}', { Make: '{YYY', Camera: 'Y}' }, '{YYYY}'],
    ['{current}.jpg', '{Current}', {}, '{current}'],
    ['{Current}.jpg', '{Current}', {}, '{Current}'],
    ['{IS.jpg', '{Current}O}', {}, '{ISO}'],
    ['a.jpg', '{Make}{Camera}', { Make: '$&', Camera: '{$&}' }, '$&{$&}'],
    ['a.jpg', '{', { Make: '{' }, '{'],
  ])('%s with %s', (filename, format, exif, expected) => {
    const data = exif ? completeExif(exif) : null;
    expect(renderFormat(format, new RowValues(filename, created, data), '')).toBe(expected);
    expectSameAsStepByStep(filename, format, data);
  });

  it('agrees with the plain rule on random rules and values', () => {
    const next = random(20_240_501);
    const pick = <T>(items: readonly T[]): T => items[next(items.length)] as T;
    // Pieces of names, so that stray braces and values can spell placeholders.
    const bits = [
      'M',
      'ak',
      'e',
      'Make',
      'IS',
      'O',
      'Y',
      'YY',
      'Len',
      's',
      'C',
      'urrent',
      'c',
      'h',
    ];
    const ruleParts = [
      ...FORMAT_VARIABLES,
      ...FORMAT_VARIABLES,
      ...bits,
      '{',
      '{',
      '}',
      '}',
      ' ',
      '$&',
    ];
    const valueParts = ['', '{', '}', ...bits, '$&', '{ISO}', '{Make}', '{current}', '{YYYY}'];
    const text = (parts: readonly string[], most: number) =>
      Array.from({ length: next(most + 1) }, () => pick(parts)).join('');
    // The placeholders whose values a round sets: the six date parts, then four others.
    const slots = [
      '{YYYY}',
      '{MM}',
      '{DD}',
      '{hh}',
      '{mm}',
      '{ss}',
      '{Make}',
      '{Camera}',
      '{Lens}',
      '{ISO}',
    ];
    for (let round = 0; round < 5000; round++) {
      const values = slots.map(() => (next(5) === 0 ? '' : text(valueParts, 2)));
      let rule = text(ruleParts, 6);
      // Half the rounds hold a stray "{" and "}" around a name cut into literal pieces and
      // placeholders whose values are the other pieces.
      if (next(2) === 0) {
        let name = pick(FORMAT_VARIABLES).slice(1, -1);
        let span = '{';
        while (name) {
          const piece = name.slice(0, 1 + next(name.length));
          name = name.slice(piece.length);
          const slot = next(slots.length);
          if (next(2) === 0 && !values[slot]) {
            values[slot] = piece;
            span += slots[slot];
          } else {
            span += piece;
          }
        }
        rule += `${span}}${text(ruleParts, 3)}`;
      }
      const [Make, Camera, Lens, ISO] = values.slice(6);
      // Date parts are taken apart again at blanks; an empty one falls back.
      const date = values.slice(0, 6).join(' ');
      const exif = next(8) === 0 ? null : completeExif({ Date: date, Make, Camera, Lens, ISO });
      expectSameAsStepByStep(`${text(valueParts, 2)}.jpg`, rule, exif);
    }
  });
});
