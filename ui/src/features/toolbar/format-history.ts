import { DEFAULT_FORMAT } from '../naming/format-variables';
import { StorageKey } from '../../store/storage-key';

const MAX_OPTIONS = 5;

export interface StartRule {
  format: string;
  options: string[];
}

// The rule history at page start; a first start writes the default rule as the only entry.
// A stored text that is not a non-empty array of texts gives nothing and stays as it is.
export function startHistory(storage: Storage = localStorage): StartRule | null {
  let text = storage.getItem(StorageKey.INPUT_HISTORY);
  if (!text) {
    text = JSON.stringify([DEFAULT_FORMAT]);
    storage.setItem(StorageKey.INPUT_HISTORY, text);
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(parsed) || parsed.length === 0) return null;
  if (!parsed.every((entry) => typeof entry === 'string')) return null;
  const options = parsed as string[];
  return { format: options[0] as string, options };
}

// The rule moves to the front, once; the oldest beyond five drop out.
export function withOption(options: readonly string[], rule: string): string[] {
  return [rule, ...options.filter((option) => option !== rule)].slice(0, MAX_OPTIONS);
}

export function storeHistory(options: readonly string[], storage: Storage = localStorage): void {
  storage.setItem(StorageKey.INPUT_HISTORY, JSON.stringify(options));
}
