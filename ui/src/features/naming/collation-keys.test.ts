import { describe, expect, it } from 'vitest';
import { asciiWeights, compareAscii, isSimple } from './collation-keys';
import { randomNames } from '../../test/random-names';

const PIECES = ['a', 'A', 'e', 'E', 'z', 'Z', '0', '00', '1', '01', '9', '10', ' ', '_', '-', '.'];
const ACCENTED = ['é', 'É', 'è', 'ê', 'ë', 'à', 'À', 'ä', 'Ä', 'å', 'Å', 'ź', 'Ž', 'ø', 'æ', 'ß'];
const HAN = ['照', '片', '中'];

describe('compareAscii', () => {
  // Without a call to the collator, the names it can order come in its own order.
  it.each(['en', 'de', 'fr', 'sv', 'cs', 'zh', 'en-US-u-va-posix'])(
    'orders simple names as the %s collator does',
    (locale) => {
      const collator = new Intl.Collator(locale, { numeric: true });
      const weights = asciiWeights(collator.resolvedOptions().locale);
      for (let seed = 1; seed <= 20; seed++) {
        const names = randomNames(300, seed, [...PIECES, ...ACCENTED, ...HAN]).filter((name) =>
          isSimple(name, weights),
        );
        const ordered = names.slice().sort((a, b) => compareAscii(a, b, weights));
        expect(ordered).toEqual(names.slice().sort(collator.compare));
      }
    },
  );

  it.each<[string, string, boolean]>([
    ['en', 'été 2.JPG', true],
    ['en', 'Ångström', true],
    // Swedish weighs "å" as a letter of its own, Czech "č".
    ['sv', 'Ångström', false],
    ['cs', 'Čech', false],
    ['cs', 'Cech', true],
    // Two letters in one: the collator weighs them as "ss" and "ae".
    ['en', 'Straße', false],
    ['en', 'æble', false],
    ['en', 'e\u0301', false],
    ['en', '照片1.jpg', true],
    ['zh', '照片1.jpg', false],
    ['en', 'tab\tname', false],
  ])('%s: %s is simple: %s', (locale, name, simple) => {
    const collator = new Intl.Collator(locale, { numeric: true });
    expect(isSimple(name, asciiWeights(collator.resolvedOptions().locale))).toBe(simple);
  });
});
