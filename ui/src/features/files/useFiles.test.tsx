import { act, renderHook } from '@testing-library/react';
import i18n from 'i18next';
import { afterEach, describe, expect, it } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import type { FileData } from '../../lib/file-data';
import { collectGarbage } from '../../test/collect-garbage';
import { installFakeShell, removeFakeShell } from '../../test/fake-shell';
import { record } from '../naming/test-records';
import { IpcCommand } from './ipc-command';
import { useFiles } from './useFiles';

setupI18n();

afterEach(async () => {
  removeFakeShell();
  await i18n.changeLanguage('EN');
});

describe('useFiles', () => {
  it('keeps none of the earlier listings, across a change of language', async () => {
    const answers: WeakRef<object>[] = [];
    // Each opening answers the same folder anew.
    installFakeShell({
      'plugin:dialog|open': () => '/photos',
      [IpcCommand.GET_FILES_FROM_DIR]: () => {
        const records: FileData[] = ['a.jpg', 'b.jpg', 'c.jpg'].map((name) => record(name));
        answers.push(new WeakRef(records[0]?.exifData ?? {}));
        return records;
      },
    });
    const { result } = renderHook(() => useFiles('{Make}', () => {}));
    const openFolder = async () => {
      await act(() => result.current.handleOpenFolder());
    };
    await openFolder();
    // A new language makes the openers anew, in a render that holds the first listing.
    await act(() => i18n.changeLanguage('ZH'));
    await openFolder();
    await openFolder();
    await collectGarbage();
    expect(result.current.files.length).toBe(3);
    expect(answers.map((ref) => ref.deref() !== undefined)).toEqual([false, false, true]);
  });
});
