import { invoke, registerCallback, unregisterCallback, type ShellEvent } from './ipc';

// The window's file drag-and-drop events.
export const DragDropEvent = {
  ENTER: 'velmora://drag-enter',
  DROP: 'velmora://drag-drop',
  LEAVE: 'velmora://drag-leave',
} as const;

export interface DragDropPayload {
  paths: string[];
  position: { x: number; y: number };
}

export type EventCallback<T> = (event: ShellEvent<T>) => void;
export type UnlistenFn = () => void;

export async function unlisten(event: string, eventId: number): Promise<void> {
  unregisterCallback(eventId);
  await invoke('plugin:event|unlisten', { event, eventId });
}

// Resolves with a function that removes the listener again, once the shell has registered it.
export async function listen<T>(event: string, handler: EventCallback<T>): Promise<UnlistenFn> {
  const handlerId = registerCallback(handler);
  let eventId: number;
  try {
    eventId = await invoke<number>('plugin:event|listen', {
      event,
      target: { kind: 'Any' },
      handler: handlerId,
    });
  } catch (error) {
    unregisterCallback(handlerId);
    throw error;
  }
  return () => {
    void unlisten(event, eventId).catch(() => {});
  };
}
