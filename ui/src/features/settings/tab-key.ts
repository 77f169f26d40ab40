export const TabKey = {
  Settings: 'Settings',
  Help: 'Help',
  About: 'About',
} as const;

export type TabKey = (typeof TabKey)[keyof typeof TabKey];
