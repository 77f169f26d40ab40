import { afterEach, describe, expect, it, vi } from 'vitest';
import { canPreview } from './can-preview';
import { formatDate } from './format-date';
import { formatSize } from './format-size';
import { getDirname, pathSeparator } from './get-dirname';
import { sanitizeValue } from './sanitize-value';

describe('sanitizeValue', () => {
  it.each([
    ['A/B', 'A B'],
    ['\\/:*?"<>|', '         '],
    ['Canon EOS', 'Canon EOS'],
    ['1/250', '1 250'],
    ['', ''],
    [null, ''],
    [undefined, ''],
  ])('%j gives %j', (value, expected) => {
    expect(sanitizeValue(value)).toBe(expected);
  });
});

describe('formatDate', () => {
  const local = new Date(2024, 5, 1, 10, 0, 7, 45);

  it('writes local time with the default pattern from a date or milliseconds', () => {
    expect(formatDate(local)).toBe('2024-06-01 10:00:07');
    expect(formatDate(local.getTime())).toBe('2024-06-01 10:00:07');
  });

  it.each([
    ['Y-m-d H:M:S.s', '2024-6-1 10:0:7.45'],
    ['YY/mmm/ddd sss', '2024/006/001 045'],
    ['d.m.YYYY', '1.6.2024'],
    // Only the first run of a letter is replaced.
    ['YYYY YYYY', '2024 YYYY'],
    ['HH MM SS hh', '10 00 07 hh'],
    ['', ''],
  ])('pattern %j gives %j', (pattern, expected) => {
    expect(formatDate(local, pattern)).toBe(expected);
  });

  it('gives the empty text for an invalid time', () => {
    expect(formatDate(Number.NaN)).toBe('');
    expect(formatDate(new Date('not a date'))).toBe('');
    expect(formatDate(8.64e15 + 1)).toBe('');
  });
});

describe('formatSize', () => {
  it.each([
    [0, '0 Byte'],
    [1, '1 bytes'],
    [999, '999 bytes'],
    [1000, '1 KB'],
    [1050, '1.1 KB'],
    [999_950, '1000 KB'],
    [1_000_000, '1 MB'],
    [1_234_567, '1.2 MB'],
    [5_000_000_000, '5 GB'],
    [1e12, '1 TB'],
    [1e15, '1000 TB'],
  ])('%d bytes give %j', (bytes, expected) => {
    expect(formatSize(bytes)).toBe(expected);
  });

  it('rounds to the given decimal places without trailing zeros', () => {
    expect(formatSize(1_234_567, 2)).toBe('1.23 MB');
    expect(formatSize(1_200_000, 3)).toBe('1.2 MB');
    expect(formatSize(1_678_000, 0)).toBe('2 MB');
  });
});

describe('getDirname', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  const asAgent = (agent: string) => vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(agent);

  it('splits at the backslash in a Windows web view', () => {
    asAgent('Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/120.0');
    expect(pathSeparator()).toBe('\\');
    expect(getDirname('C:\\Pictures\\a.jpg')).toBe('C:\\Pictures');
    expect(getDirname('C:\\Pictures\\2024\\a b.jpg')).toBe('C:\\Pictures\\2024');
    // A forward slash is part of a name there.
    expect(getDirname('C:\\Pictures\\x/y.jpg')).toBe('C:\\Pictures');
  });

  it('splits at "/" elsewhere', () => {
    asAgent('Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15');
    expect(pathSeparator()).toBe('/');
    expect(getDirname('/home/me/Pictures/a.jpg')).toBe('/home/me/Pictures');
    expect(getDirname('/a.jpg')).toBe('');
    expect(getDirname('a.jpg')).toBe('');
  });
});

describe('canPreview', () => {
  const images =
    'apng avci avcs avif bmp cgm dib dpx drle emf exr fits g3 gif heic heics heif heifs hej2 hsj2 ief jhc jls jp2 jpe jpeg jpf jpg jpg2 jpgm jph jpm jpx jxr jxra jxrs jxs jxsc jxsi jxss ktx ktx2 png sgi svg svgz t38 tfx tif tiff webp wmf';
  const videos =
    '3g2 3gp 3gpp h261 h263 h264 jpgv m1v m2v m4s mj2 mjp2 mov mp4 mp4v mpe mpeg mpg mpg4 ogv qt ts webm';

  it.each([...images.split(' '), ...videos.split(' ')])('previews .%s', (extension) => {
    expect(canPreview(`file.${extension}`, 1000)).toBe(true);
  });

  it.each([
    'IMG_1.CR2',
    'a.dng',
    'a.nef',
    'a.arw',
    'a.mp3',
    'a.txt',
    'a.pdf',
    'a.',
    'README',
    'a.jxl',
  ])('does not preview %s', (name) => {
    expect(canPreview(name, 1000)).toBe(false);
  });

  it('ignores letter case and takes the whole name without a dot as its extension', () => {
    expect(canPreview('IMG_0001.JPG', 1)).toBe(true);
    expect(canPreview('Clip.MoV', 1)).toBe(true);
    expect(canPreview('png', 1)).toBe(true);
  });

  it('tries files up to 50,000,000 bytes only', () => {
    expect(canPreview('a.jpg', 50_000_000)).toBe(true);
    expect(canPreview('a.jpg', 50_000_001)).toBe(false);
    expect(canPreview('a.mp4', 0)).toBe(true);
  });
});
