import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DragDropEvent } from '../../lib/bridge';
import { resetAppStore, setVisible, toggleVisible } from '../../store/app-store';
import { installFakeShell, removeFakeShell } from '../../test/fake-shell';
import { useDragDrop } from './useDragDrop';

beforeEach(() => resetAppStore());
afterEach(() => removeFakeShell());

async function mount() {
  const shell = installFakeShell();
  const onDrop = vi.fn();
  let renders = 0;
  const hook = renderHook(() => {
    renders += 1;
    return useDragDrop(onDrop);
  });
  await waitFor(() => expect(shell.listenerCount()).toBe(3));
  return { shell, onDrop, hook, renders: () => renders };
}

describe('useDragDrop', () => {
  it('does not draw its component again when the settings modal opens or closes', async () => {
    const { renders } = await mount();
    const before = renders();
    act(() => setVisible(true));
    act(() => toggleVisible());
    act(() => setVisible(true));
    expect(renders()).toBe(before);
  });

  it('ignores every drag event while the modal is open, and takes them again once it closes', async () => {
    const { shell, onDrop, hook } = await mount();
    act(() => shell.emit(DragDropEvent.ENTER, { paths: [] }));
    expect(hook.result.current).toBe(true);

    // Opened after the listeners were registered: the flag counts as the event arrives.
    act(() => setVisible(true));
    act(() => shell.emit(DragDropEvent.DROP, { paths: ['/photos/a.jpg'] }));
    act(() => shell.emit(DragDropEvent.LEAVE, null));
    expect(onDrop).not.toHaveBeenCalled();
    expect(hook.result.current).toBe(true);

    act(() => setVisible(false));
    act(() => shell.emit(DragDropEvent.DROP, { paths: ['/photos/b.jpg'] }));
    expect(onDrop).toHaveBeenCalledExactlyOnceWith(['/photos/b.jpg']);
    expect(hook.result.current).toBe(false);

    act(() => setVisible(true));
    act(() => shell.emit(DragDropEvent.ENTER, { paths: [] }));
    expect(hook.result.current).toBe(false);
  });

  it('removes its three listeners when unmounted', async () => {
    const { shell, hook } = await mount();
    hook.unmount();
    await waitFor(() => expect(shell.listenerCount()).toBe(0));
  });
});
