import { render, screen } from '@testing-library/react';
import i18n from 'i18next';
import { useTranslation } from 'react-i18next';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { StorageKey } from '../store/storage-key';
import { setupI18n } from './setup';
import type { Translate } from './translate';

function Probe() {
  const { t } = useTranslation();
  return <h1>{t('Filename')}</h1>;
}

function startWith(stored: string | null, browser: string) {
  if (stored !== null) localStorage.setItem(StorageKey.LANGUAGE, stored);
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(browser);
  setupI18n();
}

describe('setupI18n', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it.each([
    [null, 'zh-CN', 'ZH', '文件名'],
    [null, 'en-US', 'EN', 'Name'],
    ['EN', 'zh-TW', 'EN', 'Name'],
    ['ZH', 'de-DE', 'ZH', '文件名'],
    ['', 'zh-CN', 'ZH', '文件名'],
  ])('stored %j, browser %j: draws in %s from the first drawing', (stored, browser, lang, text) => {
    startWith(stored, browser);
    expect(i18n.language).toBe(lang);
    render(<Probe />);
    expect(screen.getByRole('heading')).toHaveTextContent(text);
  });

  it('writes nothing to local storage', () => {
    startWith(null, 'zh-CN');
    expect(localStorage.getItem(StorageKey.LANGUAGE)).toBeNull();
    expect(localStorage).toHaveLength(0);
  });

  it('looks keys up whole and shows texts unescaped', () => {
    startWith('EN', 'en-US');
    expect(i18n.t('1. Select a folder or drag and drop files')).toBe(
      '1. Select a folder or drag and drop files',
    );
    expect(i18n.t('3. Click `Rename` button to change names')).toBe(
      '3. Click `Rename` button to change names',
    );
    expect(i18n.t('Rename Success!', { lng: 'ZH' })).toBe('重命名成功！');
    expect(i18n.options.interpolation?.escapeValue).toBe(false);
  });

  it('hands the naming engine a lookup that follows a language switch', async () => {
    startWith('EN', 'en-US');
    const t: Translate = i18n.t;
    expect(t('Missing EXIF data')).toBe('Missing EXIF data');
    // @ts-expect-error a key that the English table lacks does not type-check
    expect(t('Missing EXIF datum')).toBe('Missing EXIF datum');
    await i18n.changeLanguage('ZH');
    expect(i18n.t('Missing EXIF data')).toBe('EXIF 数据缺失');
  });
});
