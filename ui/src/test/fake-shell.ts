// A stand-in for the application shell's page transport: answers each command from a handler
// and records every call, and delivers events to the page's listeners.
export interface ShellCall {
  cmd: string;
  args: Record<string, unknown>;
}

export type Handler = (args: Record<string, unknown>) => unknown;

export function installFakeShell(handlers: Record<string, Handler> = {}) {
  const calls: ShellCall[] = [];
  const callbacks = new Map<number, (event: unknown) => void>();
  const listeners = new Map<number, { event: string; handler: number }>();
  let next = 1;
  const defaults: Record<string, Handler> = {
    'plugin:event|listen': (args) => {
      const id = next++;
      listeners.set(id, { event: args.event as string, handler: args.handler as number });
      return id;
    },
    'plugin:event|unlisten': (args) => {
      listeners.delete(args.eventId as number);
      return null;
    },
    'plugin:dialog|message': () => null,
  };
  window.__VELMORA_IPC__ = {
    invoke: async (cmd, args) => {
      const record = (args ?? {}) as Record<string, unknown>;
      calls.push({ cmd, args: record });
      const handler = handlers[cmd] ?? defaults[cmd];
      if (!handler) throw `no handler for ${cmd}`;
      return handler(record);
    },
    registerCallback: (callback) => {
      const id = next++;
      callbacks.set(id, callback as (event: unknown) => void);
      return id;
    },
    unregisterCallback: (id) => {
      callbacks.delete(id);
    },
  };
  return {
    calls,
    callsOf: (cmd: string) => calls.filter((call) => call.cmd === cmd),
    listenerCount: () => listeners.size,
    emit(event: string, payload: unknown) {
      for (const [id, listener] of listeners) {
        if (listener.event === event) callbacks.get(listener.handler)?.({ event, id, payload });
      }
    },
  };
}

export function removeFakeShell(): void {
  delete window.__VELMORA_IPC__;
}

// jsdom lays nothing out; the virtualized table draws only rows that fit its scrolling area.
export function giveElementsSize(height = 600, width = 800): () => void {
  const rect = HTMLElement.prototype.getBoundingClientRect;
  const offsetHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'offsetHeight');
  const offsetWidth = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'offsetWidth');
  HTMLElement.prototype.getBoundingClientRect = function () {
    return {
      x: 0,
      y: 0,
      top: 0,
      left: 0,
      bottom: height,
      right: width,
      width,
      height,
      toJSON() {},
    } as DOMRect;
  };
  Object.defineProperty(HTMLElement.prototype, 'offsetHeight', {
    configurable: true,
    get: () => height,
  });
  Object.defineProperty(HTMLElement.prototype, 'offsetWidth', {
    configurable: true,
    get: () => width,
  });
  return () => {
    HTMLElement.prototype.getBoundingClientRect = rect;
    if (offsetHeight) Object.defineProperty(HTMLElement.prototype, 'offsetHeight', offsetHeight);
    if (offsetWidth) Object.defineProperty(HTMLElement.prototype, 'offsetWidth', offsetWidth);
  };
}
