import type { PathData } from '../../lib/file-data';
import type { FileInfo } from '../naming/file-info';
import { getExtension } from '../naming/name-parts';

// Linux file systems hold a name to 255 bytes of UTF-8, Windows and macOS to 255 UTF-16
// units; 255 bytes fits all of them.
const NAME_LIMIT = 255;
// A shortened temporary name keeps an extension up to this length, so that a file left
// under it by a failed rename still opens as what it is.
const KEPT_EXTENSION = 32;

function utf8Length(text: string): number {
  let length = 0;
  for (const char of text) {
    const code = char.codePointAt(0) ?? 0;
    length += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return length;
}

// The longest start of `text` that fits in `budget` bytes, cut between characters.
function headWithin(text: string, budget: number): string {
  let used = 0;
  let end = 0;
  for (const char of text) {
    used += utf8Length(char);
    if (used > budget) break;
    end += char.length;
  }
  return text.slice(0, end);
}

// The stamp, "_", the start of the old name, then "~", a number that keeps the name apart
// from every other path of the batch, and the old extension.
function shortened(stamp: string, filename: string, serial: number): string {
  const extension = getExtension(filename);
  const kept = utf8Length(extension) <= KEPT_EXTENSION ? extension : '';
  const tail = `~${serial}${kept}`;
  const head = filename.slice(0, filename.length - kept.length);
  const budget = NAME_LIMIT - utf8Length(stamp) - 1 - utf8Length(tail);
  return `${stamp}_${headWithin(head, budget)}${tail}`;
}

// A folder may ignore letter case, so paths that differ only in case count as one.
const pathKey = (path: string) => path.toLowerCase();

// One rename for each row, in table order, whose new name differs from its name. Each
// passes through "now_name" in its own folder; a name too long for that gets a shortened
// temporary name instead.
export function buildRenameBatch(files: FileInfo[], now: number, separator: string): PathData[] {
  const stamp = String(Math.trunc(now));
  const rows = files.filter((file) => file.newFilename !== file.filename);
  const pathOf = (row: FileInfo, name: string) => row.dirname + separator + name;
  const plain = rows.map((row) => {
    const name = `${stamp}_${row.filename}`;
    return utf8Length(name) <= NAME_LIMIT ? name : undefined;
  });
  const taken = new Set<string>();
  rows.forEach((row, i) => {
    taken.add(pathKey(pathOf(row, row.filename)));
    taken.add(pathKey(pathOf(row, row.newFilename)));
    const name = plain[i];
    if (name !== undefined) taken.add(pathKey(pathOf(row, name)));
  });
  let serial = 0;
  return rows.map((row, i) => {
    let name = plain[i];
    if (name === undefined) {
      do {
        serial += 1;
        name = shortened(stamp, row.filename, serial);
      } while (taken.has(pathKey(pathOf(row, name))));
      taken.add(pathKey(pathOf(row, name)));
    }
    return [pathOf(row, row.filename), pathOf(row, row.newFilename), pathOf(row, name)];
  });
}

// What to list again after a rename: the files that kept their names, in table order,
// then the renamed ones as the back end answered.
export function reloadPaths(files: FileInfo[], renamedPaths: string[]): string[] {
  return [
    ...files.filter((file) => file.newFilename === file.filename).map((file) => file.pathname),
    ...renamedPaths,
  ];
}
