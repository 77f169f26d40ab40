import type { Translate } from '../../i18n/translate';
import type { ExifData, FileData } from '../../lib/file-data';

// Small records for the engine's tests.

export const completeExif = (overrides: Partial<ExifData> = {}): ExifData => ({
  Date: '2024-05-01 08:30:00',
  Make: 'Canon',
  Camera: 'EOS R6',
  Lens: 'RF24-105mm F4 L IS USM',
  FocalLength: '50',
  Aperture: '4',
  Shutter: '1/250',
  ISO: '100',
  ...overrides,
});

export const record = (filename: string, overrides: Partial<FileData> = {}): FileData => ({
  pathname: `/photos/${filename}`,
  filename,
  created: new Date(2023, 0, 2, 3, 4, 5).getTime(),
  size: 1234,
  exifError: null,
  exifData: completeExif(),
  ...overrides,
});

// Marks every looked-up text so a test sees which texts went through the lookup.
export const markT: Translate = (key) => `<${key}>`;
