// The web view on Windows hands out backslash paths; everywhere else they use "/".
export function pathSeparator(): string {
  return navigator.userAgent.toLowerCase().includes('windows') ? '\\' : '/';
}

export function dirnameAt(path: string, separator: string): string {
  const cut = path.lastIndexOf(separator);
  return cut < 0 ? '' : path.slice(0, cut);
}

export function getDirname(path: string): string {
  return dirnameAt(path, pathSeparator());
}
