// The address under which the shell's asset protocol serves a local file: the protocol's fixed
// origin and the whole path as one URI component (RFC 3986), so "/", "\", ":" and blanks are
// all percent-encoded.
export function convertFileSrc(path: string, protocol = 'asset'): string {
  return `${protocol}://localhost/${encodeURIComponent(path)}`;
}
