import { bench, describe } from 'vitest';
import { DEFAULT_FORMAT } from '../src/features/naming/format-variables';
import { Listing } from '../src/features/naming/listing';
import { answer, listing, options, SIZES } from './listing-data';

// What the frame does: a new answer becomes a listing named once under the rule; a
// keystroke names the same listing under the next rule.

const t = (key: string) => key;
// Each pair alternates, so every timed keystroke meets a rule other than the last one:
// the first pair changes every name, the second none ({Current} and {current} insert the
// same value), the third holds a stray "{" as while a placeholder is typed.
const NEW_NAMES = [DEFAULT_FORMAT, `${DEFAULT_FORMAT} {Make}`];
const SAME_NAMES = ['{Current} {Make}', '{current} {Make}'];
const STRAY_BRACE = ['{YYYY}{MM}{DD} {h', '{YYYY}{MM}{DD} {hh'];

for (const count of SIZES) {
  const records = listing(count);
  const text = JSON.stringify(records);
  const opened = new Listing(answer(records));
  opened.name(false, DEFAULT_FORMAT, t);
  const keystroke = (rules: string[], exifMode = false) => {
    let turn = 0;
    return () => {
      turn ^= 1;
      opened.name(exifMode, rules[turn] as string, t);
    };
  };

  describe(`${count} records`, () => {
    // The floor of a new listing: its answer parsed, and nothing done with it.
    bench('the answer parsed alone', () => void JSON.parse(text), options(count));
    bench(
      'a new listing',
      () => {
        new Listing(JSON.parse(text)).name(false, DEFAULT_FORMAT, t);
      },
      options(count),
    );
    bench('a keystroke that changes every name', keystroke(NEW_NAMES), options(count));
    bench('a keystroke that changes no name', keystroke(SAME_NAMES), options(count));
    bench('a keystroke with a stray "{"', keystroke(STRAY_BRACE), options(count));
    bench('a keystroke in EXIF mode', keystroke(NEW_NAMES, true), options(count));
  });
}
