import type { ExifData } from '../../lib/file-data';
import type { ExifStatus } from './exif-status';

// One row of the file table.
export interface FileInfo {
  created: string;
  pathname: string;
  dirname: string;
  filename: string;
  newFilename: string;
  size: string;
  preview: boolean;
  exifStatus: ExifStatus;
  exifMsg: string;
  exifData: ExifData | null;
}
