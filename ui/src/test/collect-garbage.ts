import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';

// The engine's full collection, which Node hides unless it is asked for at start.
setFlagsFromString('--expose-gc');
const gc = runInNewContext('gc') as () => void;

// Collects everything unreachable. A weak reference is cleared only after the job that last
// read it, so the collection runs after the pending jobs, twice for objects freed by the first.
export async function collectGarbage(): Promise<void> {
  for (let pass = 0; pass < 2; pass++) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    gc();
  }
}
