import { useCallback, useLayoutEffect, useRef } from 'react';

// A function that stays the same over renders and always calls the newest `callback`, so that
// a memoized child given it is not drawn again when only the caller's closure changed.
export function useStableCallback<Args extends unknown[], Result>(
  callback: (...args: Args) => Result,
): (...args: Args) => Result {
  const latest = useRef(callback);
  useLayoutEffect(() => {
    latest.current = callback;
  });
  return useCallback((...args: Args) => latest.current(...args), []);
}
