import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  convertFileSrc,
  DragDropEvent,
  getVersion,
  invoke,
  listen,
  message,
  NO_SHELL_TEXT,
  open,
} from './index';

type Call = { cmd: string; args: unknown };

// A stand-in for the shell's transport: records calls and answers from a table.
function installShell(answer: (call: Call) => Promise<unknown>) {
  const calls: Call[] = [];
  const callbacks = new Map<number, (event: unknown) => void>();
  let next = 1;
  window.__VELMORA_IPC__ = {
    invoke: (cmd, args) => {
      calls.push({ cmd, args });
      return answer({ cmd, args });
    },
    registerCallback: (callback) => {
      callbacks.set(next, callback as (event: unknown) => void);
      return next++;
    },
    unregisterCallback: (id) => {
      callbacks.delete(id);
    },
  };
  const deliver = (id: number, payload: unknown) =>
    callbacks.get(id)?.({ event: 'e', id, payload });
  return { calls, callbacks, deliver };
}

afterEach(() => {
  delete window.__VELMORA_IPC__;
});

describe('invoke', () => {
  it('passes the command and its arguments and resolves with the answer', async () => {
    const shell = installShell(async () => [{ pathname: '/a' }]);
    await expect(invoke('get_files_from_dir', { dirPath: '/photos' })).resolves.toEqual([
      { pathname: '/a' },
    ]);
    expect(shell.calls).toEqual([{ cmd: 'get_files_from_dir', args: { dirPath: '/photos' } }]);
  });

  it('rejects with the error text unchanged', async () => {
    installShell(() => Promise.reject('The file "/a/b.jpg" already exist'));
    await expect(invoke('rename_files', { renamePathData: [] })).rejects.toBe(
      'The file "/a/b.jpg" already exist',
    );
  });

  it('sends an empty object when no arguments are given', async () => {
    const shell = installShell(async () => null);
    await invoke('plugin:app|version');
    expect(shell.calls[0]?.args).toEqual({});
  });

  it('rejects when the page runs outside the shell', async () => {
    await expect(invoke('get_files_from_dir', { dirPath: '' })).rejects.toBe(NO_SHELL_TEXT);
  });
});

describe('facility calls', () => {
  it.each([
    {
      name: 'folder dialog',
      call: () => open({ multiple: false, directory: true, recursive: false }),
      expected: {
        cmd: 'plugin:dialog|open',
        args: { options: { multiple: false, directory: true, recursive: false } },
      },
    },
    {
      name: 'error box',
      call: () =>
        message('disk full', { title: 'Rename Files Error', kind: 'error', okLabel: 'Ok' }),
      expected: {
        cmd: 'plugin:dialog|message',
        args: {
          message: 'disk full',
          title: 'Rename Files Error',
          kind: 'error',
          okButtonLabel: 'Ok',
        },
      },
    },
    {
      name: 'version',
      call: () => getVersion(),
      expected: { cmd: 'plugin:app|version', args: {} },
    },
  ])('$name sends its command', async ({ call, expected }) => {
    const shell = installShell(async () => null);
    await call();
    expect(shell.calls).toEqual([expected]);
  });

  it('gives the version text the shell answers', async () => {
    installShell(async () => '0.1.0');
    await expect(getVersion()).resolves.toBe('0.1.0');
  });

  it('gives null for a cancelled folder dialog', async () => {
    installShell(async () => null);
    await expect(open({ directory: true })).resolves.toBeNull();
  });
});

describe('listen', () => {
  it('registers with the shell, delivers events and removes the listener again', async () => {
    const shell = installShell(async ({ cmd, args }) =>
      cmd === 'plugin:event|listen' ? (args as { handler: number }).handler : null,
    );
    const handler = vi.fn();
    const unlisten = await listen(DragDropEvent.DROP, handler);
    const registered = shell.calls[0];
    expect(registered).toEqual({
      cmd: 'plugin:event|listen',
      args: { event: 'velmora://drag-drop', target: { kind: 'Any' }, handler: 1 },
    });

    shell.deliver(1, { paths: ['/a.jpg'] });
    expect(handler).toHaveBeenCalledWith({ event: 'e', id: 1, payload: { paths: ['/a.jpg'] } });

    unlisten();
    expect(shell.callbacks.size).toBe(0);
    expect(shell.calls[1]).toEqual({
      cmd: 'plugin:event|unlisten',
      args: { event: 'velmora://drag-drop', eventId: 1 },
    });
  });

  it('forgets the handler when the shell refuses the registration', async () => {
    const shell = installShell(() =>
      Promise.reject('Command plugin:event|listen not allowed by ACL'),
    );
    await expect(listen(DragDropEvent.ENTER, () => {})).rejects.toBe(
      'Command plugin:event|listen not allowed by ACL',
    );
    expect(shell.callbacks.size).toBe(0);
  });
});

describe('convertFileSrc', () => {
  it.each([
    ['/home/ann/IMG 1.jpg', 'asset://localhost/%2Fhome%2Fann%2FIMG%201.jpg'],
    ['C:\\Photos\\a.jpg', 'asset://localhost/C%3A%5CPhotos%5Ca.jpg'],
    ['/tmp/100%#?.png', 'asset://localhost/%2Ftmp%2F100%25%23%3F.png'],
    ['/照片/a.jpg', 'asset://localhost/%2F%E7%85%A7%E7%89%87%2Fa.jpg'],
  ])('%s', (path, address) => {
    expect(convertFileSrc(path)).toBe(address);
  });
});
