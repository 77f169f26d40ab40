import { invoke } from './ipc';

// The application's version text, e.g. "0.1.0".
export function getVersion(): Promise<string> {
  return invoke<string>('plugin:app|version');
}
