export const Lang = {
  EN: 'EN',
  ZH: 'ZH',
} as const;

export type Lang = (typeof Lang)[keyof typeof Lang];
