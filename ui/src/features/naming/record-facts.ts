import { EXIF_KEYS, type ExifData, type ExifKey, type FileData } from '../../lib/file-data';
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

// The capture date differs from file to file; the other values mostly repeat.
const REPEATING: readonly ExifKey[] = EXIF_KEYS.filter((key) => key !== 'Date');

// Makes equal metadata values of neighbouring records one string: a parsed answer holds a
// copy of "Canon" for every photo. Only the last value of each key is compared, which
// costs little and catches the runs of one camera in a sorted folder.
export class SharedValues {
  readonly #last: (string | null)[] = REPEATING.map(() => null);

  take(data: ExifData | null): void {
    if (!data) return;
    for (let k = 0; k < REPEATING.length; k++) {
      const key = REPEATING[k] as ExifKey;
      const value = data[key];
      if (value === null) continue;
      const last = this.#last[k];
      if (value === last) data[key] = last;
      else this.#last[k] = value;
    }
  }
}
