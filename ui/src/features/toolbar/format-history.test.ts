import { beforeEach, describe, expect, it } from 'vitest';
import { StorageKey } from '../../store/storage-key';
import { startHistory, storeHistory, withOption } from './format-history';

const DEFAULT = '{YYYY}{MM}{DD} {hh}.{mm}.{ss}';

beforeEach(() => localStorage.clear());

describe('startHistory', () => {
  it.each([
    { stored: null, start: { format: DEFAULT, options: [DEFAULT] }, after: `["${DEFAULT}"]` },
    { stored: '', start: { format: DEFAULT, options: [DEFAULT] }, after: `["${DEFAULT}"]` },
    { stored: '["b","a"]', start: { format: 'b', options: ['b', 'a'] }, after: '["b","a"]' },
    { stored: '[""]', start: { format: '', options: [''] }, after: '[""]' },
    { stored: 'not json', start: null, after: 'not json' },
    { stored: '[]', start: null, after: '[]' },
    { stored: '{"0":"a"}', start: null, after: '{"0":"a"}' },
    { stored: '[1,"a"]', start: null, after: '[1,"a"]' },
  ])('$stored', ({ stored, start, after }) => {
    if (stored !== null) localStorage.setItem(StorageKey.INPUT_HISTORY, stored);
    expect(startHistory()).toEqual(start);
    expect(localStorage.getItem(StorageKey.INPUT_HISTORY)).toBe(after);
  });
});

describe('withOption', () => {
  it.each([
    { options: [], rule: 'a', next: ['a'] },
    { options: ['a', 'b', 'c'], rule: 'c', next: ['c', 'a', 'b'] },
    { options: ['a'], rule: 'a', next: ['a'] },
    { options: ['1', '2', '3', '4', '5'], rule: '6', next: ['6', '1', '2', '3', '4'] },
    { options: ['a'], rule: '', next: ['', 'a'] },
  ])('$rule onto $options', ({ options, rule, next }) => {
    expect(withOption(options, rule)).toEqual(next);
  });

  it('is stored compactly', () => {
    storeHistory(['{Make} x', 'b']);
    expect(localStorage.getItem(StorageKey.INPUT_HISTORY)).toBe('["{Make} x","b"]');
  });
});
