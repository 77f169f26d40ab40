import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';
import { StorageKey } from '../store/storage-key';
import { enTranslation } from './en';
import { Lang } from './lang';
import { pickLanguage } from './pick-language';
import { zhTranslation } from './zh';

// Runs before the root is mounted: with the tables given in place and initAsync off, the
// set-up has finished when this returns, so the first drawing is in the picked language.
export function setupI18n(): void {
  const language = pickLanguage(localStorage.getItem(StorageKey.LANGUAGE), navigator.language);
  try {
    i18n
      .use(initReactI18next)
      .init({
        resources: {
          [Lang.EN]: { translation: enTranslation },
          [Lang.ZH]: { translation: zhTranslation },
        },
        lng: language,
        fallbackLng: Lang.EN,
        initAsync: false,
        keySeparator: false,
        nsSeparator: false,
        interpolation: { escapeValue: false },
        returnNull: false,
        showSupportNotice: false,
      })
      .catch(() => undefined);
  } catch {
    // A failed set-up leaves the keys as texts; the page still works.
  }
}
