import type { TranslationKey } from './en';

// The lookup that components hand to code outside React: key in, current-language text out.
export type Translate = (key: TranslationKey) => string;
