import { useCallback } from 'react';
import { useLatest } from '../../lib/use-latest';

// A function that stays the same over renders and always calls the newest `callback`, so that
// a memoized child given it is not drawn again when only the caller's closure changed.
export function useStableCallback<Args extends unknown[], Result>(
  callback: (...args: Args) => Result,
): (...args: Args) => Result {
  const latest = useLatest(callback);
  return useCallback((...args: Args) => latest.current(...args), [latest]);
}
