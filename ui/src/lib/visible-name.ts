// Characters that reorder or hide a name's text when drawn: control characters, zero-width and
// direction marks, bidirectional embeddings, overrides and isolates, separators that break
// lines, and the byte-order mark.
const HIDDEN =
  // eslint-disable-next-line no-control-regex -- control characters are what it finds
  /[\u0000-\u001f\u007f-\u009f\u061c\u200b-\u200f\u2028-\u202e\u2060-\u2064\u2066-\u2069\ufeff]/g;

export interface NamePart {
  text: string;
  // The part stands for one hidden character and is drawn as a mark.
  isMark: boolean;
}

export function markOf(char: string): string {
  const code = char.codePointAt(0) ?? 0;
  return `⟨U+${code.toString(16).toUpperCase().padStart(4, '0')}⟩`;
}

// `name` cut into plain runs and marks, so that what is drawn shows every character there is.
export function visibleNameParts(name: string): NamePart[] {
  const parts: NamePart[] = [];
  let from = 0;
  for (const match of name.matchAll(HIDDEN)) {
    if (match.index > from) parts.push({ text: name.slice(from, match.index), isMark: false });
    parts.push({ text: markOf(match[0]), isMark: true });
    from = match.index + 1;
  }
  if (from < name.length || parts.length === 0) {
    parts.push({ text: name.slice(from), isMark: false });
  }
  return parts;
}
