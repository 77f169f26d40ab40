import { getVersion } from './bridge';

// The version text that the shell reports; "0.0.0" until its answer arrives. Read it when
// drawing: its change redraws nothing.
export let appVersion = '0.0.0';

// Sent once at page start; a failed query leaves "0.0.0" and is not retried.
export function queryAppVersion(): Promise<void> {
  return getVersion().then(
    (version) => {
      appVersion = version;
    },
    () => undefined,
  );
}
