import { HeroUIProvider } from '@heroui/react';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import i18n from 'i18next';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import { FORMAT_VARIABLES } from '../naming/format-variables';
import { resetAppStore, setVisible, useAppStore } from '../../store/app-store';
import { SettingsModal } from './SettingsModal';

const visible = () => useAppStore.getState().visible;

function renderModal() {
  return render(
    <HeroUIProvider>
      <input aria-label="rule" />
      <SettingsModal />
    </HeroUIProvider>,
  );
}

const selectedTab = () => screen.getByRole('tab', { selected: true });

async function closed() {
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
}

function mockClipboard(writeText: (text: string) => Promise<void>) {
  const spy = vi.fn(writeText);
  Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: spy } });
  return spy;
}

beforeAll(() => {
  // jsdom has no layout; the tab list watches its selected title's size.
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      unobserve() {}
      disconnect() {}
    },
  );
  localStorage.setItem('LANGUAGE', 'EN');
  setupI18n();
});

beforeEach(async () => {
  resetAppStore();
  await i18n.changeLanguage('EN');
});

describe('SettingsModal', () => {
  it('opens from the gear button on Help and reopens on the tab shown last', async () => {
    renderModal();
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'settings' }));
    expect(visible()).toBe(true);
    expect(await screen.findByRole('dialog')).toBeInTheDocument();
    expect(selectedTab()).toHaveTextContent('Help');
    expect(screen.getByText('2. Enter the rename rule')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('tab', { name: 'About' }));
    expect(selectedTab()).toHaveTextContent('About');
    // Only the selected pane is mounted.
    expect(screen.queryByText('2. Enter the rename rule')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(visible()).toBe(false);
    await closed();

    act(() => setVisible(true));
    await screen.findByRole('dialog');
    expect(selectedTab()).toHaveTextContent('About');
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(visible()).toBe(false);
  });

  describe('the shortcut', () => {
    const presses = [
      { name: 'Ctrl+,', init: { key: ',', ctrlKey: true }, toggles: true },
      { name: 'Ctrl+/', init: { key: '/', ctrlKey: true }, toggles: true },
      { name: 'Meta+,', init: { key: ',', metaKey: true }, toggles: true },
      {
        name: 'Ctrl+Shift+/ giving "?"',
        init: { key: '?', ctrlKey: true, shiftKey: true },
        toggles: false,
      },
      { name: 'Ctrl+Alt+/', init: { key: '/', ctrlKey: true, altKey: true }, toggles: true },
      { name: '"," alone', init: { key: ',' }, toggles: false },
      { name: 'Ctrl+.', init: { key: '.', ctrlKey: true }, toggles: false },
    ];
    it.each(presses)('$name in the rule input toggles: $toggles', ({ init, toggles }) => {
      renderModal();
      const input = screen.getByRole('textbox', { name: 'rule' });
      input.focus();
      // Not cancelled: the press keeps its default action.
      expect(fireEvent.keyDown(input, init)).toBe(true);
      expect(visible()).toBe(toggles);
      fireEvent.keyDown(input, init);
      expect(visible()).toBe(false);
    });

    it('reaches the modal through a control that stops the press from bubbling', () => {
      render(
        <HeroUIProvider>
          <div onKeyDown={(event) => event.stopPropagation()}>
            <input aria-label="rule" />
          </div>
          <SettingsModal />
        </HeroUIProvider>,
      );
      fireEvent.keyDown(screen.getByRole('textbox'), { key: '/', ctrlKey: true });
      expect(visible()).toBe(true);
    });

    it('stops listening once unmounted', () => {
      const { unmount } = renderModal();
      unmount();
      fireEvent.keyDown(document.body, { key: ',', ctrlKey: true });
      expect(visible()).toBe(false);
    });
  });

  describe('a copy chip', () => {
    const outcomes = [
      ['written', () => Promise.resolve()],
      ['refused', () => Promise.reject(new Error('denied'))],
    ] as const;
    it.each(outcomes)(
      'copies exactly its placeholder and closes the modal (clipboard %s)',
      async (_, outcome) => {
        const writeText = mockClipboard(outcome);
        renderModal();
        act(() => setVisible(true));
        await screen.findByRole('dialog');
        const chip = screen.getByText('{current}').closest('div') as HTMLElement;
        fireEvent.click(within(chip).getByRole('button', { name: 'Copy to clipboard' }));
        expect(writeText).toHaveBeenCalledExactlyOnceWith('{current}');
        expect(visible()).toBe(false);
        await closed();
        act(() => setVisible(true));
        await screen.findByRole('dialog');
        expect(selectedTab()).toHaveTextContent('Help');
      },
    );

    it('shows every placeholder in order with no symbol before it', async () => {
      renderModal();
      act(() => setVisible(true));
      const dialog = await screen.findByRole('dialog');
      const texts = [...dialog.querySelectorAll('pre')].map((pre) => pre.textContent);
      expect(texts).toEqual([...FORMAT_VARIABLES]);
    });
  });

  describe('the support modal', () => {
    const label = '❤️ buy me a cup of coffee ❤️';
    const support = () => screen.queryByRole('dialog', { name: label, hidden: true });

    async function openSupport() {
      renderModal();
      act(() => setVisible(true));
      await screen.findByRole('dialog');
      fireEvent.click(screen.getByRole('tab', { name: 'About' }));
      fireEvent.click(screen.getByRole('button', { name: label }));
      return screen.findByRole('dialog', { name: label });
    }

    it('shows both payment pictures and closes alone on Escape', async () => {
      const dialog = await openSupport();
      const pictures = [...dialog.querySelectorAll('img')];
      expect(pictures.map((image) => image.getAttribute('alt'))).toEqual(['', '']);
      expect(pictures.map((image) => image.getAttribute('src'))).toEqual([
        expect.stringMatching(/we-chat-pay/),
        expect.stringMatching(/ali-pay/),
      ]);
      fireEvent.keyDown(dialog, { key: 'Escape' });
      await waitFor(() => expect(support()).toBeNull());
      expect(visible()).toBe(true);
      expect(screen.getByRole('dialog')).toBeInTheDocument();
      expect(selectedTab()).toHaveTextContent('About');
    });

    it('goes with the settings modal when the shortcut closes it', async () => {
      await openSupport();
      fireEvent.keyDown(document.body, { key: ',', ctrlKey: true });
      expect(visible()).toBe(false);
      await waitFor(() => expect(screen.queryAllByRole('dialog', { hidden: true })).toEqual([]));
      act(() => setVisible(true));
      await screen.findByRole('dialog');
      expect(support()).toBeNull();
    });
  });
});
