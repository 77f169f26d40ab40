import { create } from 'zustand';
import { StorageKey } from './storage-key';

export interface AppState {
  visible: boolean;
  mode: { exif: boolean };
}

function initialState(): AppState {
  return {
    visible: false,
    // Any non-empty text counts as on, so older values such as "0" keep the mode on.
    mode: { exif: Boolean(localStorage.getItem(StorageKey.MODE_EXIF)) },
  };
}

export const useAppStore = create<AppState>()(() => initialState());

export function setVisible(visible: boolean): void {
  useAppStore.setState({ visible });
}

export function toggleVisible(): void {
  useAppStore.setState((state) => ({ visible: !state.visible }));
}

export function setExifMode(on: boolean): void {
  useAppStore.setState((state) => ({ mode: { ...state.mode, exif: on } }));
  if (on) {
    localStorage.setItem(StorageKey.MODE_EXIF, '1');
  } else {
    localStorage.removeItem(StorageKey.MODE_EXIF);
  }
}

// Tests start each case from what a fresh page would read.
export function resetAppStore(): void {
  useAppStore.setState(initialState(), true);
}
