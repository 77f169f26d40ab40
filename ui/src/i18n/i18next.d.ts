import 'i18next';
import type { enTranslation } from './en';

declare module 'i18next' {
  interface CustomTypeOptions {
    defaultNS: 'translation';
    resources: { translation: typeof enTranslation };
    keySeparator: false;
    nsSeparator: false;
    returnNull: false;
  }
}
