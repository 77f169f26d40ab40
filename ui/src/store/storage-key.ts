// Local-storage keys of the page; each constant's text equals its name.
export const StorageKey = {
  LANGUAGE: 'LANGUAGE',
  MODE_EXIF: 'MODE_EXIF',
  INPUT_HISTORY: 'INPUT_HISTORY',
} as const;

export type StorageKey = (typeof StorageKey)[keyof typeof StorageKey];
