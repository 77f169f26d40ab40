import { invoke } from './ipc';

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
  recursive?: boolean;
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface MessageDialogOptions {
  title?: string;
  kind?: MessageKind;
  okLabel?: string;
}

// The chosen path (a list of them with `multiple`), or null when the user cancels.
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke('plugin:dialog|open', { options });
}

// Settles when the box is closed.
export async function message(text: string, options: MessageDialogOptions = {}): Promise<void> {
  await invoke('plugin:dialog|message', {
    message: text,
    title: options.title,
    kind: options.kind,
    okButtonLabel: options.okLabel,
  });
}
