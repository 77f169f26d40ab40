import mime from 'mime/lite';

// Larger files are not loaded into the details panel at all.
export const PREVIEW_SIZE_LIMIT = 50_000_000;

// A folder holds few distinct extensions; the media-type table is fixed, so its answers
// can be remembered.
const byExtension = new Map<string, boolean>();

function isPictureType(extension: string): boolean {
  let answer = byExtension.get(extension);
  if (answer === undefined) {
    const type = mime.getType(extension) ?? '';
    answer = type.startsWith('image') || type.startsWith('video');
    byExtension.set(extension, answer);
  }
  return answer;
}

export function canPreview(filename: string, size: number): boolean {
  if (size > PREVIEW_SIZE_LIMIT) return false;
  return isPictureType(filename.slice(filename.lastIndexOf('.') + 1).toLowerCase());
}
