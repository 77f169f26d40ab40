import { HeroUIProvider } from '@heroui/react';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { completeExif, record } from './features/naming/test-records';
import { setupI18n } from './i18n/setup';
import { DragDropEvent } from './lib/bridge';
import type { FileData } from './lib/file-data';
import { resetAppStore, setVisible } from './store/app-store';
import { StorageKey } from './store/storage-key';
import {
  giveElementsSize,
  installFakeShell,
  removeFakeShell,
  type Handler,
} from './test/fake-shell';

setupI18n();

const at = (name: string, overrides: Partial<FileData> = {}) =>
  record(name, { pathname: `/photos/${name}`, ...overrides });

const photos = (): FileData[] => [
  at('b.jpg', { exifData: completeExif({ Date: '2024-05-01 08:30:00' }) }),
  at('a.jpg', { exifData: completeExif({ Date: '2024-05-02 09:00:00' }) }),
];

let restoreSize: () => void;
beforeEach(() => {
  restoreSize = giveElementsSize();
  resetAppStore();
});
afterEach(() => {
  restoreSize();
  removeFakeShell();
});

function start(handlers: Record<string, Handler>) {
  const shell = installFakeShell({ 'plugin:dialog|open': () => '/photos', ...handlers });
  render(
    <HeroUIProvider>
      <App />
    </HeroUIProvider>,
  );
  return shell;
}

const rows = () =>
  within(screen.getByRole('grid', { name: 'table' }))
    .getAllByRole('row')
    .slice(1);
const cellTexts = () =>
  rows().map((row) => [...row.querySelectorAll('td')].slice(0, 2).map((cell) => cell.textContent));
const firstCell = (row: number) => rows()[row]?.querySelector('td') as HTMLElement;

async function openFolder() {
  fireEvent.click(screen.getByRole('button', { name: 'Open Folder' }));
  await screen.findByRole('grid', { name: 'table' });
}

describe('App', () => {
  it('starts with the drop zone, the default rule and its history written', () => {
    start({});
    expect(screen.getByText('Drop Files')).toBeInTheDocument();
    expect(screen.queryByRole('grid')).toBeNull();
    expect(localStorage.getItem(StorageKey.INPUT_HISTORY)).toBe(
      '["{YYYY}{MM}{DD} {hh}.{mm}.{ss}"]',
    );
  });

  it('lists an opened folder sorted, with proposed names that follow the rule', async () => {
    const shell = start({ get_files_from_dir: photos });
    await openFolder();
    expect(shell.callsOf('plugin:dialog|open')[0]?.args).toEqual({
      options: { multiple: false, directory: true, recursive: false },
    });
    expect(shell.callsOf('get_files_from_dir')[0]?.args).toEqual({ dirPath: '/photos' });
    expect(cellTexts()).toEqual([
      ['a.jpg', '20240502 09.00.00.jpg'],
      ['b.jpg', '20240501 08.30.00.jpg'],
    ]);
    fireEvent.change(screen.getByLabelText('rule'), { target: { value: '  {Make}-{Current} ' } });
    expect(cellTexts()).toEqual([
      ['a.jpg', 'Canon-a.jpg'],
      ['b.jpg', 'Canon-b.jpg'],
    ]);
  });

  it.each([
    { name: 'a cancelled dialog', open: () => null, title: undefined },
    {
      name: 'a failed dialog',
      open: () => Promise.reject('no portal'),
      title: 'Open Folder Error',
    },
  ])('changes nothing after $name', async ({ open, title }) => {
    const shell = start({ 'plugin:dialog|open': open, get_files_from_dir: photos });
    fireEvent.click(screen.getByRole('button', { name: 'Open Folder' }));
    await waitFor(() => expect(shell.callsOf('plugin:dialog|open')).toHaveLength(1));
    await act(async () => {});
    expect(shell.callsOf('get_files_from_dir')).toHaveLength(0);
    expect(screen.getByText('Drop Files')).toBeInTheDocument();
    expect(shell.callsOf('plugin:dialog|message').map((call) => call.args.title)).toEqual(
      title ? [title] : [],
    );
  });

  it('keeps the list when a listing fails and shows the error box', async () => {
    let answer: Handler = photos;
    const shell = start({ get_files_from_dir: (args) => answer(args) });
    await openFolder();
    answer = () => Promise.reject('Permission denied (os error 13)');
    fireEvent.click(screen.getByRole('button', { name: 'Open Folder' }));
    await waitFor(() => expect(shell.callsOf('plugin:dialog|message')).toHaveLength(1));
    expect(shell.callsOf('plugin:dialog|message')[0]?.args).toEqual({
      message: 'Permission denied (os error 13)',
      title: 'Read Folder Error',
      kind: 'error',
      okButtonLabel: 'Ok',
    });
    expect(rows()).toHaveLength(2);
  });

  describe('rename', () => {
    it('says so and sends nothing when no name changes', async () => {
      const shell = start({ get_files_from_dir: photos });
      await openFolder();
      fireEvent.change(screen.getByLabelText('rule'), { target: { value: '{Current}' } });
      fireEvent.click(screen.getByRole('button', { name: /Rename/ }));
      expect(await screen.findByText('No need to perform renaming')).toBeInTheDocument();
      expect(shell.callsOf('rename_files')).toHaveLength(0);
    });

    it('renames the changed rows, reloads unchanged then new paths and remembers the rule', async () => {
      vi.spyOn(Date, 'now').mockReturnValue(1700000000000);
      let finish: (paths: string[]) => void = () => {};
      const shell = start({
        get_files_from_dir: () => [
          at('keep.jpg', { exifData: completeExif({ Make: 'keep' }) }),
          at('x.jpg', { exifData: completeExif({ Make: 'new' }) }),
        ],
        rename_files: () => new Promise<string[]>((resolve) => (finish = resolve)),
        get_files_from_paths: (args) => (args.paths as string[]).map((path) => at(path.slice(8))),
      });
      await openFolder();
      fireEvent.change(screen.getByLabelText('rule'), { target: { value: '{Make}' } });
      fireEvent.click(screen.getByRole('button', { name: /Rename/ }));
      // A second press while the batch is under way does nothing.
      fireEvent.click(screen.getByRole('button', { name: /Rename/ }));
      await waitFor(() => expect(shell.callsOf('rename_files')).toHaveLength(1));
      expect(shell.callsOf('rename_files')[0]?.args).toEqual({
        renamePathData: [['/photos/x.jpg', '/photos/new.jpg', '/photos/1700000000000_x.jpg']],
      });
      await act(async () => finish(['/photos/new.jpg']));
      expect(shell.callsOf('get_files_from_paths')[0]?.args).toEqual({
        paths: ['/photos/keep.jpg', '/photos/new.jpg'],
      });
      expect(await screen.findByText('Rename Success!')).toBeInTheDocument();
      expect(JSON.parse(localStorage.getItem(StorageKey.INPUT_HISTORY) ?? '')).toEqual([
        '{Make}',
        '{YYYY}{MM}{DD} {hh}.{mm}.{ss}',
      ]);
    });

    it('shows both the success notice and the error box when the reload fails', async () => {
      const shell = start({
        get_files_from_dir: photos,
        rename_files: (args) => (args.renamePathData as string[][]).map((triple) => triple[1]),
        get_files_from_paths: () => Promise.reject('No such file or directory (os error 2)'),
      });
      await openFolder();
      fireEvent.click(screen.getByRole('button', { name: /Rename/ }));
      expect(await screen.findByText('Rename Success!')).toBeInTheDocument();
      await waitFor(() => expect(shell.callsOf('plugin:dialog|message')).toHaveLength(1));
      expect(shell.callsOf('plugin:dialog|message')[0]?.args).toMatchObject({
        title: 'Read Files Error',
        message: 'No such file or directory (os error 2)',
      });
      expect(cellTexts().map((pair) => pair[0])).toEqual(['a.jpg', 'b.jpg']);
    });

    it('shows the refusal and lists nothing again when the batch fails', async () => {
      const shell = start({
        get_files_from_dir: photos,
        rename_files: () => Promise.reject('The file "/photos/x.jpg" already exist'),
      });
      await openFolder();
      fireEvent.change(screen.getByLabelText('rule'), { target: { value: 'x' } });
      fireEvent.click(screen.getByRole('button', { name: /Rename/ }));
      await waitFor(() => expect(shell.callsOf('plugin:dialog|message')).toHaveLength(1));
      expect(shell.callsOf('plugin:dialog|message')[0]?.args.title).toBe('Rename Files Error');
      expect(shell.callsOf('get_files_from_paths')).toHaveLength(0);
      expect(localStorage.getItem(StorageKey.INPUT_HISTORY)).toBe(
        '["{YYYY}{MM}{DD} {hh}.{mm}.{ss}"]',
      );
    });
  });

  describe('selection', () => {
    it('shows the panel of the clicked row and closes it on a second click', async () => {
      start({ get_files_from_dir: photos });
      await openFolder();
      fireEvent.click(firstCell(0));
      expect(await screen.findByRole('heading', { name: 'a.jpg' })).toBeInTheDocument();
      fireEvent.click(firstCell(0));
      await waitFor(() => expect(screen.queryByRole('heading', { name: 'a.jpg' })).toBeNull());
    });
  });

  it('keeps the highlight and the panel of a path that a new listing holds again', async () => {
    let listing = photos();
    start({ get_files_from_dir: () => listing });
    await openFolder();
    fireEvent.click(firstCell(1));
    expect(await screen.findByRole('heading', { name: 'b.jpg' })).toBeInTheDocument();
    listing = [at('b.jpg', { size: 99 }), at('c.jpg')];
    fireEvent.click(screen.getByRole('button', { name: 'Open Folder' }));
    await waitFor(() => expect(cellTexts().map((pair) => pair[0])).toEqual(['b.jpg', 'c.jpg']));
    expect(rows()[0]).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('99 bytes')).toBeInTheDocument();
  });

  it('moves the selection by keyboard over the whole list, also to rows not drawn yet', async () => {
    const many = Array.from({ length: 500 }, (_, i) => at(`IMG_${i + 1}.jpg`));
    start({ get_files_from_dir: () => many });
    await openFolder();
    fireEvent.click(firstCell(0));
    expect(await screen.findByRole('heading', { name: 'IMG_1.jpg' })).toBeInTheDocument();
    const table = screen.getByRole('grid', { name: 'table' });
    fireEvent.keyDown(table, { key: 'End' });
    expect(await screen.findByRole('heading', { name: 'IMG_500.jpg' })).toBeInTheDocument();
    fireEvent.keyDown(table, { key: 'ArrowUp' });
    expect(await screen.findByRole('heading', { name: 'IMG_499.jpg' })).toBeInTheDocument();
    fireEvent.keyDown(table, { key: 'Home' });
    expect(await screen.findByRole('heading', { name: 'IMG_1.jpg' })).toBeInTheDocument();
  });

  describe('drag and drop', () => {
    it('colours the empty drop zone, lists the dropped paths and shows the overlay over rows', async () => {
      const shell = start({
        get_files_from_paths: (args) => (args.paths as string[]).map((p) => at(p.slice(8))),
      });
      await waitFor(() => expect(shell.listenerCount()).toBe(3));
      act(() => shell.emit(DragDropEvent.ENTER, { paths: [] }));
      expect(document.querySelector('[data-drop-zone]')).toHaveAttribute('data-dragging', 'true');
      expect(document.querySelector('[data-drag-overlay]')).toBeNull();
      act(() => shell.emit(DragDropEvent.DROP, { paths: ['/photos/c.jpg'] }));
      await screen.findByRole('grid', { name: 'table' });
      expect(shell.callsOf('get_files_from_paths')[0]?.args).toEqual({ paths: ['/photos/c.jpg'] });
      act(() => shell.emit(DragDropEvent.ENTER, { paths: [] }));
      expect(document.querySelector('[data-drag-overlay]')).not.toBeNull();
      act(() => shell.emit(DragDropEvent.LEAVE, null));
      await waitFor(() => expect(document.querySelector('[data-drag-overlay]')).toBeNull());
    });

    it('ignores drags while the settings modal is open', async () => {
      const shell = start({ get_files_from_paths: () => [at('c.jpg')] });
      await waitFor(() => expect(shell.listenerCount()).toBe(3));
      act(() => setVisible(true));
      act(() => shell.emit(DragDropEvent.ENTER, { paths: [] }));
      act(() => shell.emit(DragDropEvent.DROP, { paths: ['/photos/c.jpg'] }));
      expect(document.querySelector('[data-drop-zone]')).toHaveAttribute('data-dragging', 'false');
      expect(shell.callsOf('get_files_from_paths')).toHaveLength(0);
    });
  });
});
