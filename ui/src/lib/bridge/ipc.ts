// The only code of the page that touches the web view's message channel. The shell's start-up
// script defines window.__VELMORA_IPC__ before any page script runs.

export type InvokeArgs = Record<string, unknown> | ArrayBuffer | Uint8Array;

interface ShellEvent<T> {
  event: string;
  id: number;
  payload: T;
}

interface ShellIpc {
  invoke(cmd: string, args?: InvokeArgs): Promise<unknown>;
  registerCallback(callback: (event: ShellEvent<unknown>) => void): number;
  unregisterCallback(id: number): void;
}

declare global {
  interface Window {
    __VELMORA_IPC__?: ShellIpc;
  }
}

export const NO_SHELL_TEXT = 'the application shell is not available';

function shell(): ShellIpc | undefined {
  return window.__VELMORA_IPC__;
}

// One promise per call: it resolves with the command's JSON answer, or rejects with the
// command's error value (a text for every command of this program).
export function invoke<T>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  const ipc = shell();
  if (!ipc) return Promise.reject(NO_SHELL_TEXT);
  return ipc.invoke(cmd, args) as Promise<T>;
}

export function registerCallback<T>(callback: (event: ShellEvent<T>) => void): number {
  const ipc = shell();
  if (!ipc) throw NO_SHELL_TEXT;
  return ipc.registerCallback(callback as (event: ShellEvent<unknown>) => void);
}

export function unregisterCallback(id: number): void {
  shell()?.unregisterCallback(id);
}

export type { ShellEvent };
