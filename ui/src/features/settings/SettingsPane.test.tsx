import { HeroUIProvider } from '@heroui/react';
import { act, fireEvent, render, screen } from '@testing-library/react';
import i18n from 'i18next';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import { resetAppStore, useAppStore } from '../../store/app-store';
import { SettingsPane } from './SettingsPane';

function renderPane() {
  return render(
    <HeroUIProvider>
      <SettingsPane />
    </HeroUIProvider>,
  );
}

const radio = (name: string) => screen.getByRole('radio', { name });

beforeAll(() => {
  localStorage.setItem('LANGUAGE', 'EN');
  setupI18n();
});

beforeEach(async () => {
  resetAppStore();
  await i18n.changeLanguage('EN');
  localStorage.clear();
});

describe('the language choice', () => {
  it('starts on the current language and stores a completed switch', async () => {
    await i18n.changeLanguage('ZH');
    renderPane();
    expect(radio('简体中文')).toBeChecked();
    expect(screen.getByRole('heading', { name: '语言' })).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(radio('English'));
    });
    expect(i18n.language).toBe('EN');
    expect(localStorage.getItem('LANGUAGE')).toBe('EN');
    // Redrawn at once in the new language, the choice shown as picked.
    expect(screen.getByRole('heading', { name: 'Language' })).toBeInTheDocument();
    expect(radio('English')).toBeChecked();
  });

  it('writes nothing when the already picked language is picked again', async () => {
    const change = vi.spyOn(i18n, 'changeLanguage');
    renderPane();
    await act(async () => {
      fireEvent.click(radio('English'));
    });
    expect(change).not.toHaveBeenCalled();
    expect(localStorage.getItem('LANGUAGE')).toBeNull();
  });

  const failures = [
    [
      'reports an error',
      () =>
        vi.spyOn(i18n, 'changeLanguage').mockImplementation((_, done) => {
          done?.(new Error('no resources'), i18n.t);
          return Promise.resolve(i18n.t);
        }),
    ],
    [
      'rejects',
      () => vi.spyOn(i18n, 'changeLanguage').mockRejectedValue(new Error('no resources')),
    ],
    [
      'throws',
      () =>
        vi.spyOn(i18n, 'changeLanguage').mockImplementation(() => {
          throw new Error('not set up');
        }),
    ],
  ] as const;
  it.each(failures)('writes nothing when the switch %s', async (_, fail) => {
    fail();
    renderPane();
    await act(async () => {
      fireEvent.click(radio('简体中文'));
    });
    expect(localStorage.getItem('LANGUAGE')).toBeNull();
    expect(i18n.language).toBe('EN');
  });
});

describe('the EXIF-mode switch', () => {
  it('shows the stored mode and keeps MODE_EXIF to "1" or absent', () => {
    localStorage.setItem('MODE_EXIF', '0');
    resetAppStore();
    renderPane();
    const exif = screen.getByRole('switch', { name: 'EXIF Mode' });
    expect(exif).toBeChecked();
    fireEvent.click(exif);
    expect(exif).not.toBeChecked();
    expect(useAppStore.getState().mode.exif).toBe(false);
    expect(localStorage.getItem('MODE_EXIF')).toBeNull();
    fireEvent.click(exif);
    expect(useAppStore.getState().mode.exif).toBe(true);
    expect(localStorage.getItem('MODE_EXIF')).toBe('1');
  });
});
