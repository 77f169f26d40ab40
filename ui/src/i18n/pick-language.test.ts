import { describe, expect, it } from 'vitest';
import { Lang } from './lang';
import { pickLanguage } from './pick-language';

describe('pickLanguage', () => {
  it.each<[string | null, string | undefined, Lang]>([
    [null, 'zh-CN', Lang.ZH],
    [null, 'zh-TW', Lang.ZH],
    [null, 'ZH', Lang.ZH],
    [null, 'en-US', Lang.EN],
    [null, 'de-DE', Lang.EN],
    [null, '', Lang.EN],
    [null, undefined, Lang.EN],
    ['EN', 'zh-CN', Lang.EN],
    ['ZH', 'en-US', Lang.ZH],
    ['zh', 'en-US', Lang.ZH],
    ['', 'zh-CN', Lang.ZH],
    ['', 'en-GB', Lang.EN],
    ['fr', 'zh-CN', Lang.EN],
  ])('stored %j, browser %j: %s', (stored, browser, expected) => {
    expect(pickLanguage(stored, browser)).toBe(expected);
  });
});
