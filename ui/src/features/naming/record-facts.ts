import type { ExifData, FileData } from '../../lib/file-data';
import { RowValues } from './apply-format';
import { canPreview } from './can-preview';
import { ExifStatus } from './exif-status';
import { formatDate } from './format-date';
import { formatSize } from './format-size';
import { dirnameAt } from './get-dirname';
import { getExtension } from './name-parts';

// What a row takes from its record whatever the rule, the mode or the language.
export interface RecordFacts {
  created: string;
  dirname: string;
  size: string;
  preview: boolean;
  status: ExifStatus;
  // The name's extension as it stands, and lower-cased as renders end.
  extension: string;
  lowerExtension: string;
  values: RowValues;
}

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

function statusOf(file: FileData): ExifStatus {
  const error = file.exifError;
  if (typeof error === 'string' && error !== '') return ExifStatus.ERROR;
  // A record without metadata and without an error is as incomplete as one with a gap.
  return isComplete(file.exifData) ? ExifStatus.SUCCESS : ExifStatus.WARNING;
}

export function recordFacts(file: FileData, separator: string): RecordFacts {
  const created = formatDate(file.created);
  const extension = getExtension(file.filename);
  return {
    created,
    dirname: dirnameAt(file.pathname, separator),
    size: formatSize(file.size),
    preview: canPreview(file.filename, file.size),
    status: statusOf(file),
    extension,
    lowerExtension: extension.toLowerCase(),
    values: new RowValues(file.filename, created, file.exifData),
  };
}
