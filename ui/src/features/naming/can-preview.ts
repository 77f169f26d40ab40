import mime from 'mime/lite';

// Larger files are not loaded into the details panel at all.
export const PREVIEW_SIZE_LIMIT = 50_000_000;

export function canPreview(filename: string, size: number): boolean {
  if (size > PREVIEW_SIZE_LIMIT) return false;
  const type = mime.getType(filename.slice(filename.lastIndexOf('.') + 1).toLowerCase()) ?? '';
  return type.startsWith('image') || type.startsWith('video');
}
