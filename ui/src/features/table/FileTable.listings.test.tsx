import { createElement } from 'react';
import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import type { FileData } from '../../lib/file-data';
import { collectGarbage } from '../../test/collect-garbage';
import { giveElementsSize } from '../../test/fake-shell';
import type { FileRows } from '../naming/file-rows';
import { Listing } from '../naming/listing';
import { markT, record } from '../naming/test-records';
import { FileTable } from './FileTable';

setupI18n();

let restoreSize: () => void;
beforeEach(() => {
  restoreSize = giveElementsSize(100);
});
afterEach(() => restoreSize());

const onSelectedKeyChange = () => {};

// Drawn the way the frame draws a new list: once, then once more with the same props. The
// elements are made here, outside any closure that holds a list, because the development
// build of React keeps the stack of each element's making.
function show(root: Root, files: FileRows): void {
  for (let pass = 0; pass < 2; pass++) {
    const element = createElement(FileTable, { files, onSelectedKeyChange });
    flushSync(() => root.render(element));
  }
}

// Shows the folders' answers in turn, naming their rows under `rule`, and tells which of the
// answers can still be reached afterwards through the metadata of their `watched` record.
async function openings(
  folders: string[][],
  rule: string,
  watched: (names: string[]) => number,
  select?: string,
): Promise<boolean[]> {
  const root = createRoot(document.createElement('div'));
  const answers: WeakRef<object>[] = [];
  // In a function of its own, so that the test's frame holds no answer.
  const open = (names: string[]) => {
    const records: FileData[] = names.map((name) => record(name));
    answers.push(new WeakRef(records[watched(names)]?.exifData ?? {}));
    show(root, new Listing(records).name(false, rule, markT));
  };
  for (const names of folders) open(names);
  if (select !== undefined) {
    const row = document.querySelector<HTMLElement>(`tr[data-key="/photos/${select}"]`);
    flushSync(() => row?.click());
  }
  await collectGarbage();
  const reachable = answers.map((ref) => ref.deref() !== undefined);
  root.unmount();
  return reachable;
}

const photos = (count: number, from = 0) =>
  Array.from({ length: count }, (_, i) => `IMG_${String(from + i).padStart(4, '0')}.jpg`);

// The development build of React keeps, for the life of each row it draws, the stack of the
// row's first drawing, and with it the rows drawn then: the record watched is one not drawn.
const lastRow = (names: string[]) => names.length - 1;

describe('FileTable given a new list', () => {
  it.each([
    {
      name: 'the same folder reopened',
      folders: [photos(200), photos(200), photos(200)],
      watched: lastRow,
    },
    {
      name: 'a folder grown by a file',
      folders: [photos(200), photos(201), photos(202)],
      watched: lastRow,
    },
    {
      name: 'other folders, a row not drawn',
      folders: [photos(200), photos(50, 300), photos(30, 400)],
      watched: lastRow,
    },
  ])('keeps none of the earlier answers: $name', async ({ folders, watched }) => {
    const kept = await openings(folders, '{Make}_{Date}', watched);
    expect(kept).toEqual(folders.map((_, i) => i === folders.length - 1));
  });

  it('keeps none of them while a row is selected', async () => {
    const folders = [photos(200), photos(200), photos(200)];
    const kept = await openings(folders, '{Make}', lastRow, photos(1)[0]);
    expect(kept).toEqual([false, false, true]);
  });
});
