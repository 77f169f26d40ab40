import i18n from 'i18next';
import type { FileData } from '../../lib/file-data';

// Under a C or POSIX system locale WebKitGTK reports the language "C" and collates with
// "en-US-u-va-posix", which is code point order: "IMG_2" before "e", "é" after "f".
const POSIX_LOCALE = /-(?:u-va-)?posix(?:-|$)/i;
const POSIX_LANGUAGE = /^(?:c|posix)(?:[.@_-]|$)/i;

// The locale to collate names with: the web view's own (undefined) unless the system's
// is C or POSIX, where the interface language ("EN", "ZH") stands in.
export function collationLocale(
  defaultLocale: string,
  systemLanguage: string | undefined,
  interfaceLanguage: string | undefined,
): string | undefined {
  const posix = POSIX_LOCALE.test(defaultLocale) || POSIX_LANGUAGE.test(systemLanguage ?? '');
  if (!posix) return undefined;
  return interfaceLanguage?.toLowerCase().startsWith('zh') ? 'zh' : 'en';
}

export function currentCollationLocale(): string | undefined {
  return collationLocale(
    new Intl.Collator().resolvedOptions().locale,
    navigator.language,
    i18n.language,
  );
}

// Numeric collation: IMG_2 before IMG_10; case and accents only break ties. Sorts in
// place; Array.prototype.sort is stable, so equal names keep the order in which the back
// end listed them.
export function sortRecords(files: FileData[], locale: string | undefined): void {
  const { compare } = new Intl.Collator(locale, { numeric: true });
  files.sort((a, b) => compare(a.filename, b.filename));
}
