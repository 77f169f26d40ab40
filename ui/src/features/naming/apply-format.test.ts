import { describe, expect, it } from 'vitest';
import type { ExifData } from '../../lib/file-data';
import { applyFormat } from './apply-format';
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

  it('leaves out a replacement that would grow the name beyond any usable length', () => {
    // Each value holds the next placeholder many times over: replaced in full, the name
    // would need gigabytes.
    const nested = completeExif({
      Date: '{Make}'.repeat(5000),
      Make: '{Camera}'.repeat(4000),
      Camera: 'x'.repeat(100),
    });
    expect(applyFormat('a.jpg', '{Date}', created, nested)).toBe(`${'{Make}'.repeat(5000)}.jpg`);
    expect(applyFormat('a.jpg', '{Make}', created, nested)).toBe(`${'{Camera}'.repeat(4000)}.jpg`);
    // {Date} goes first and fits; {Make} would then be replaced 5001 times and is left.
    expect(applyFormat('a.jpg', '{Make}+{Date}', created, nested)).toBe(
      `{Make}+${'{Make}'.repeat(5000)}.jpg`,
    );
    // A long value without placeholders is held to the same bound.
    const long = completeExif({ Lens: 'L'.repeat(20_000) });
    expect(applyFormat('a.jpg', '{Lens}', created, long)).toBe(`${'L'.repeat(20_000)}.jpg`);
    expect(applyFormat('a.jpg', '{Lens}-{Lens}', created, long)).toBe('{Lens}-{Lens}.jpg');
  });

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
