import { prepareCollation } from './sort-records';

// What a first listing would otherwise wait for, made while the page waits for a folder: the
// collator of the current locale with its weights, and the time zone's rules, which the first
// local time of the page loads (some milliseconds each).
export function prepareNaming(): void {
  prepareCollation();
  new Date().getTimezoneOffset();
}
