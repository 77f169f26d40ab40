import { Lang } from './lang';

// The stored choice wins; an empty one falls through to the web view's own language.
export function pickLanguage(stored: string | null, browserLanguage: string | undefined): Lang {
  const code = stored || browserLanguage || Lang.EN;
  return code.toLowerCase().startsWith('zh') ? Lang.ZH : Lang.EN;
}
