// The records that the back end's listing commands answer with, as JSON objects.

export interface ExifData {
  Date: string | null;
  Make: string | null;
  Camera: string | null;
  Lens: string | null;
  FocalLength: string | null;
  Aperture: string | null;
  Shutter: string | null;
  ISO: string | null;
}

export type ExifKey = keyof ExifData;

export const EXIF_KEYS: readonly ExifKey[] = [
  'Date',
  'Make',
  'Camera',
  'Lens',
  'FocalLength',
  'Aperture',
  'Shutter',
  'ISO',
];

export interface FileData {
  pathname: string;
  filename: string;
  /** Milliseconds since 1970-01-01 UTC. */
  created: number;
  /** Bytes. */
  size: number;
  exifError: string | null;
  exifData: ExifData | null;
}

/** One rename: the old path, the new path and the temporary path it passes through. */
export type PathData = [string, string, string];
