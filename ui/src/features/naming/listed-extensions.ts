import type { FileData } from '../../lib/file-data';

// Past this many, an extension is looked up by its text rather than among those seen.
const SCANNED = 16;

// The extensions of a listing's names, as they stand and lower-cased, and a number for each
// lower-cased one that the rows of equal extensions share.
export interface ListedExtensions {
  extensions: string[];
  lowerExtensions: string[];
  ids: Int32Array;
  distinct: number;
}

const fits = (extension: string, name: string, length: number) =>
  extension.length === length && name.endsWith(extension);

// A listing holds few extensions, and neighbouring rows mostly share theirs: each name's is
// found among those seen, the last one first, before a new one is cut out of the name.
export function listedExtensions(records: readonly FileData[]): ListedExtensions {
  const count = records.length;
  const extensions = new Array<string>(count);
  const lowerExtensions = new Array<string>(count);
  const ids = new Int32Array(count);
  const known: string[] = [];
  const knownLower: string[] = [];
  const knownIds: number[] = [];
  const byText = new Map<string, number>();
  const lowerIds = new Map<string, number>();
  let last = -1;
  for (let i = 0; i < count; i++) {
    const name = (records[i] as FileData).filename;
    const dot = name.lastIndexOf('.');
    const length = dot < 0 ? 0 : name.length - dot;
    let found = last >= 0 && fits(known[last] as string, name, length) ? last : -1;
    if (found < 0 && known.length <= SCANNED) {
      for (let k = 0; k < known.length; k++) {
        if (fits(known[k] as string, name, length)) {
          found = k;
          break;
        }
      }
    }
    if (found < 0) {
      const extension = dot < 0 ? '' : name.slice(dot);
      found = byText.get(extension) ?? -1;
      if (found < 0) {
        const lower = extension.toLowerCase();
        let id = lowerIds.get(lower);
        if (id === undefined) {
          id = lowerIds.size;
          lowerIds.set(lower, id);
        }
        found = known.length;
        byText.set(extension, found);
        known.push(extension);
        knownLower.push(lower);
        knownIds.push(id);
      }
    }
    last = found;
    extensions[i] = known[found] as string;
    lowerExtensions[i] = knownLower[found] as string;
    ids[i] = knownIds[found] as number;
  }
  return { extensions, lowerExtensions, ids, distinct: lowerIds.size };
}
