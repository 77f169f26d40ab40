import type { FileInfo } from '../naming/file-info';

// Placeholder until the batch builder lands: the plain temporary form.
export function buildRenameBatch(
  files: FileInfo[],
  now: number,
  separator: string,
): [string, string, string][] {
  return files
    .filter((file) => file.newFilename !== file.filename)
    .map((file) => [
      file.dirname + separator + file.filename,
      file.dirname + separator + file.newFilename,
      `${file.dirname}${separator}${now}_${file.filename}`,
    ]);
}

export function reloadPaths(files: FileInfo[], renamedPaths: string[]): string[] {
  return [
    ...files.filter((file) => file.newFilename === file.filename).map((file) => file.pathname),
    ...renamedPaths,
  ];
}
