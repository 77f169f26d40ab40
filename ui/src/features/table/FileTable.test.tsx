import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import { giveElementsSize } from '../../test/fake-shell';
import { ExifStatus } from '../naming/exif-status';
import type { FileInfo } from '../naming/file-info';
import { fileRows } from '../naming/file-rows';
import { FileTable } from './FileTable';

// Counts the drawings of each row through the names it draws.
const drawn = vi.hoisted(() => new Map<string, number>());
vi.mock('../../components/VisibleName', async (original) => {
  const { VisibleName } = await original<typeof import('../../components/VisibleName')>();
  return {
    VisibleName: (props: { name: string }) => {
      drawn.set(props.name, (drawn.get(props.name) ?? 0) + 1);
      return VisibleName(props);
    },
  };
});

setupI18n();

const info = (name: string, newFilename = `new ${name}`): FileInfo => ({
  created: '',
  pathname: `/photos/${name}`,
  dirname: '/photos',
  filename: name,
  newFilename,
  size: '1 KB',
  preview: false,
  exifStatus: ExifStatus.SUCCESS,
  exifMsg: '',
  exifData: null,
});

let restoreSize: () => void;
beforeEach(() => {
  // Every box is 100 px high: a few rows fill the view, the rest are not drawn.
  restoreSize = giveElementsSize(100);
  drawn.clear();
});
afterEach(() => restoreSize());

const grid = () => screen.getByRole('grid', { name: 'table' });
const rows = () => within(grid()).getAllByRole('row').slice(1);
const row = (name: string) => rows().find((tr) => tr.dataset.key === `/photos/${name}`);

describe('FileTable', () => {
  it('redraws only the rows whose file changed', () => {
    const files = ['a.jpg', 'b.jpg', 'c.jpg'].map((name) => info(name));
    const onChange = vi.fn();
    const { rerender } = render(
      <FileTable files={fileRows(files)} onSelectedKeyChange={onChange} />,
    );
    const counts = () => Object.fromEntries(drawn);
    expect(counts()).toEqual({
      'a.jpg': 1,
      'new a.jpg': 1,
      'b.jpg': 1,
      'new b.jpg': 1,
      'c.jpg': 1,
      'new c.jpg': 1,
    });
    rerender(<FileTable files={fileRows([...files])} onSelectedKeyChange={onChange} />);
    expect(Object.values(counts())).toEqual([1, 1, 1, 1, 1, 1]);
    rerender(
      <FileTable
        files={fileRows([files[0], info('b.jpg', 'other.jpg'), files[2]] as FileInfo[])}
        onSelectedKeyChange={onChange}
      />,
    );
    // Only the name that changed is drawn again, not the row's current name.
    expect(counts()).toMatchObject({ 'a.jpg': 1, 'b.jpg': 1, 'other.jpg': 1, 'c.jpg': 1 });
    expect(row('b.jpg')?.querySelectorAll('td')[1]).toHaveTextContent('other.jpg');
  });

  it('numbers the rows after the header and moves the focus with the selection', () => {
    const files = Array.from({ length: 300 }, (_, i) => info(`IMG_${i + 1}.jpg`));
    const onChange = vi.fn();
    render(<FileTable files={fileRows(files)} onSelectedKeyChange={onChange} />);
    expect(grid()).toHaveAttribute('aria-rowcount', '301');
    expect(
      rows()
        .map((tr) => tr.getAttribute('aria-rowindex'))
        .slice(0, 3),
    ).toEqual(['2', '3', '4']);
    fireEvent.click(row('IMG_1.jpg')?.querySelector('td') as HTMLElement);
    expect(onChange).toHaveBeenLastCalledWith('/photos/IMG_1.jpg');
    // jsdom gives a clicked row no focus; a key pressed on it is what a real click leads to.
    fireEvent.keyDown(row('IMG_1.jpg') as HTMLElement, { key: 'ArrowDown' });
    expect(onChange).toHaveBeenLastCalledWith('/photos/IMG_2.jpg');
    expect(document.activeElement).toBe(row('IMG_2.jpg'));
    expect(row('IMG_2.jpg')).toHaveAttribute('aria-selected', 'true');
    expect(row('IMG_1.jpg')).toHaveAttribute('aria-selected', 'false');
    fireEvent.click(row('IMG_2.jpg')?.querySelector('td') as HTMLElement);
    expect(onChange).toHaveBeenLastCalledWith(null);
    expect(rows().some((tr) => tr.getAttribute('aria-selected') === 'true')).toBe(false);
    // The whole list, also rows not drawn yet (jsdom scrolls nothing, so it is not drawn here).
    fireEvent.keyDown(row('IMG_2.jpg') as HTMLElement, { key: 'End' });
    expect(onChange).toHaveBeenLastCalledWith('/photos/IMG_300.jpg');
  });

  it('draws the rows in view first and the margin for a fast wheel once they are painted', async () => {
    const files = Array.from({ length: 300 }, (_, i) => info(`IMG_${i + 1}.jpg`));
    render(<FileTable files={fileRows(files)} onSelectedKeyChange={() => {}} />);
    // Until the scrolling area is measured, the window's height stands for it: the rows of
    // that height and a few more.
    expect(rows().length).toBeLessThanOrEqual(Math.ceil(window.innerHeight / 100) + 3);
    await act(
      () =>
        new Promise<void>((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 10))),
        ),
    );
    // Every box is 100 px, so the area holds one row; a fast wheel needs some thirty below it.
    expect(rows().length).toBeGreaterThanOrEqual(30);
    expect(rows().map((tr) => tr.getAttribute('aria-rowindex'))[0]).toBe('2');
  });

  it('draws hidden characters as marks inside an isolated name', () => {
    render(
      <FileTable files={fileRows([info('photo\u202egpj.exe')])} onSelectedKeyChange={() => {}} />,
    );
    const [name] = rows()[0]?.querySelectorAll('td') ?? [];
    expect(name).toHaveTextContent('photo⟨U+202E⟩gpj.exe');
    expect(name?.querySelector('bdi [data-mark]')).toHaveClass('text-default-500');
  });
});
