import i18n from 'i18next';
import type { FileData } from '../../lib/file-data';
import { asciiWeights } from './collation-keys';
import { leadOrder } from './lead-order';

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

// Asked on every run: the answer is kept while the collator, the system's language and the
// interface language stay the same.
let known:
  | { collator: typeof Intl.Collator; system: string; ui: string; locale: string | undefined }
  | undefined;

export function currentCollationLocale(): string | undefined {
  const system = navigator.language;
  const ui = i18n.language;
  if (known?.collator === Intl.Collator && known.system === system && known.ui === ui) {
    return known.locale;
  }
  const locale = collationLocale(new Intl.Collator().resolvedOptions().locale, system, ui);
  known = { collator: Intl.Collator, system, ui, locale };
  return locale;
}

// The end of the run of sorted `list` from `from` whose items come `before` a pivot, found by
// galloping: the two lists of a merge mostly interleave in long runs, which then cost a
// few comparisons each.
function runEnd(list: readonly number[], from: number, before: (item: number) => boolean) {
  let last = from - 1;
  let next = from;
  let step = 1;
  while (next < list.length && before(list[next] as number)) {
    last = next;
    next = from + step;
    step *= 2;
  }
  next = Math.min(next, list.length);
  while (last + 1 < next) {
    const middle = (last + next) >> 1;
    if (before(list[middle] as number)) last = middle;
    else next = middle;
  }
  return next;
}

// The stable order of `names` under `collator`: positions into `names`. Simple names are
// ordered by their leads and numbers (`leadOrder`), checked with the collator; the rest are
// sorted by the collator and merged in. When a check fails, the collator orders everything.
export function collationOrder(names: readonly string[], collator: Intl.Collator): number[] {
  const { compare } = collator;
  const weights = asciiWeights(collator.resolvedOptions().locale);
  const { order: ascii, rest } = leadOrder(names, weights, compare);
  if (ascii === null) {
    return names
      .map((_, row) => row)
      .sort((a, b) => compare(names[a] as string, names[b] as string));
  }
  const inOrder = (a: number, b: number) => {
    const order = compare(names[a] as string, names[b] as string);
    return order < 0 || (order === 0 && a < b);
  };
  if (rest.length === 0) return ascii;
  rest.sort((a, b) => compare(names[a] as string, names[b] as string));
  const order: number[] = [];
  let k = 0;
  let r = 0;
  while (k < ascii.length && r < rest.length) {
    const end = runEnd(ascii, k, (item) => inOrder(item, rest[r] as number));
    while (k < end) order.push(ascii[k++] as number);
    if (k >= ascii.length) break;
    const restEnd = runEnd(rest, r, (item) => inOrder(item, ascii[k] as number));
    while (r < restEnd) order.push(rest[r++] as number);
  }
  while (k < ascii.length) order.push(ascii[k++] as number);
  while (r < rest.length) order.push(rest[r++] as number);
  return order;
}

// Makes what sorting needs of the current locale ahead: the collator and its weights take
// milliseconds to make, which a first listing would wait for.
export function prepareCollation(): void {
  const collator = new Intl.Collator(currentCollationLocale(), { numeric: true });
  asciiWeights(collator.resolvedOptions().locale);
}

// Numeric collation: IMG_2 before IMG_10; case and accents only break ties. Sorts in
// place, stably, so equal names keep the order in which the back end listed them.
export function sortRecords(files: FileData[], locale: string | undefined): void {
  const collator = new Intl.Collator(locale, { numeric: true });
  const order = collationOrder(
    files.map((file) => file.filename),
    collator,
  );
  const listed = files.slice();
  for (let k = 0; k < order.length; k++) files[k] = listed[order[k] as number] as FileData;
}
