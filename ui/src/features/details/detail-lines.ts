import type { TranslationKey } from '../../i18n/en';
import type { ExifData, ExifKey } from '../../lib/file-data';

export interface DetailLine {
  label: TranslationKey & ExifKey;
  value: string;
}

const MISSING = '--';

// The eight metadata lines; a unit or prefix is added only to a value that is there.
export function detailLines(data: ExifData | null): DetailLine[] {
  const line = (label: ExifKey, decorate = (value: string) => value): DetailLine => {
    const value = data?.[label];
    return { label, value: value ? decorate(value) : MISSING };
  };
  return [
    line('Date'),
    line('Make'),
    line('Camera'),
    line('Lens'),
    line('FocalLength', (value) => `${value} mm`),
    line('Aperture', (value) => `f/${value}`),
    line('Shutter'),
    line('ISO'),
  ];
}
