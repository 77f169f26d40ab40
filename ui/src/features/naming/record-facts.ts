import type { ExifData, FileData } from '../../lib/file-data';
import { ExifStatus } from './exif-status';

function isComplete(data: ExifData | null): boolean {
  return (
    data != null &&
    data.Date != null &&
    data.Make != null &&
    data.Camera != null &&
    data.Lens != null &&
    data.FocalLength != null &&
    data.Aperture != null &&
    data.Shutter != null &&
    data.ISO != null
  );
}

export function statusOf(file: FileData): ExifStatus {
  const error = file.exifError;
  if (typeof error === 'string' && error !== '') return ExifStatus.ERROR;
  // A record without metadata and without an error is as incomplete as one with a gap.
  return isComplete(file.exifData) ? ExifStatus.SUCCESS : ExifStatus.WARNING;
}

// Equal texts of one listing share one string: a folder's rows hold few distinct sizes,
// folders and extensions.
export class TextPool {
  readonly #texts = new Map<string, string>();

  take(text: string): string {
    const known = this.#texts.get(text);
    if (known !== undefined) return known;
    this.#texts.set(text, text);
    return text;
  }
}
