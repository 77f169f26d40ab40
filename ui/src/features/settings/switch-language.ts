import type { i18n as I18n } from 'i18next';
import type { Lang } from '../../i18n/lang';
import { StorageKey } from '../../store/storage-key';

// The choice is stored only once the switch has completed; a failed one leaves no trace.
export function switchLanguage(i18n: I18n, code: Lang): void {
  try {
    i18n
      .changeLanguage(code, (error) => {
        if (!error && i18n.language === code) localStorage.setItem(StorageKey.LANGUAGE, code);
      })
      .catch(() => undefined);
  } catch {
    // nothing to show: the interface stays in its language
  }
}
