import { beforeEach, describe, expect, it } from 'vitest';
import { resetAppStore, setExifMode, setVisible, toggleVisible, useAppStore } from './app-store';
import { StorageKey } from './storage-key';

const state = () => useAppStore.getState();

describe('useAppStore', () => {
  beforeEach(() => {
    resetAppStore();
  });

  it.each([
    [null, false],
    ['', false],
    ['1', true],
    ['0', true],
    ['off', true],
  ])('starts with MODE_EXIF %j as exif %s and the modal closed', (stored, exif) => {
    if (stored !== null) localStorage.setItem(StorageKey.MODE_EXIF, stored);
    resetAppStore();
    expect(state()).toEqual({ visible: false, mode: { exif } });
  });

  it('writes "1" when EXIF mode goes on and removes the key when it goes off', () => {
    setExifMode(true);
    expect(state().mode.exif).toBe(true);
    expect(localStorage.getItem(StorageKey.MODE_EXIF)).toBe('1');
    setExifMode(false);
    expect(state().mode.exif).toBe(false);
    expect(localStorage.getItem(StorageKey.MODE_EXIF)).toBeNull();
    setExifMode(false);
    expect(localStorage.getItem(StorageKey.MODE_EXIF)).toBeNull();
  });

  it('keeps the other fields of mode and leaves visible alone', () => {
    useAppStore.setState({ visible: true, mode: { exif: false, other: 7 } as never });
    setExifMode(true);
    expect(state()).toEqual({ visible: true, mode: { exif: true, other: 7 } });
  });

  it('sets and toggles the settings modal without touching storage', () => {
    setVisible(true);
    expect(state().visible).toBe(true);
    toggleVisible();
    expect(state().visible).toBe(false);
    // Called as an event handler, the argument means nothing.
    (toggleVisible as (event: unknown) => void)({ type: 'click' });
    expect(state().visible).toBe(true);
    setVisible(false);
    expect(state().visible).toBe(false);
    expect(localStorage).toHaveLength(0);
  });

  it('names every storage key by its own text', () => {
    expect(StorageKey).toEqual({
      LANGUAGE: 'LANGUAGE',
      MODE_EXIF: 'MODE_EXIF',
      INPUT_HISTORY: 'INPUT_HISTORY',
    });
  });
});
