export { invoke, NO_SHELL_TEXT, type InvokeArgs } from './ipc';
export {
  listen,
  unlisten,
  DragDropEvent,
  type DragDropPayload,
  type EventCallback,
  type UnlistenFn,
} from './event';
export {
  open,
  message,
  type OpenDialogOptions,
  type MessageDialogOptions,
  type MessageKind,
} from './dialog';
export { getVersion } from './app';
export { convertFileSrc } from './convert-file-src';
