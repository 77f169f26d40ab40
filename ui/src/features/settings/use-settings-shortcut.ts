import { useEffect } from 'react';
import { toggleVisible } from '../../store/app-store';

// Ctrl or Meta with "," or "/"; the key value decides, so Shift+"/" (which gives "?") does not.
export function isSettingsShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && (event.key === ',' || event.key === '/');
}

export function useSettingsShortcut(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (isSettingsShortcut(event)) toggleVisible();
    };
    // Capture: a control that stops its key presses from bubbling (a text field, the toolkit's
    // lists) must not swallow the shortcut.
    document.addEventListener('keydown', onKeyDown, true);
    return () => document.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
