import { heroui } from '@heroui/react';

// The page knows one theme. The success green is the program's own shade.
export default heroui({
  defaultTheme: 'light',
  themes: {
    light: {
      colors: {
        success: { DEFAULT: '#18c964', foreground: '#000000' },
      },
    },
  },
});
