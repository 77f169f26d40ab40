import { useCallback, useLayoutEffect, useRef, type RefObject } from 'react';

// The newest `callback`. Apart from the function below so that the stable function, made in the
// first render, does not hold that render's callback, and with it what the callback held then.
function useLatest<T>(callback: T): RefObject<T> {
  const latest = useRef(callback);
  useLayoutEffect(() => {
    latest.current = callback;
  });
  return latest;
}

// A function that stays the same over renders and always calls the newest `callback`, so that
// a memoized child given it is not drawn again when only the caller's closure changed.
export function useStableCallback<Args extends unknown[], Result>(
  callback: (...args: Args) => Result,
): (...args: Args) => Result {
  const latest = useLatest(callback);
  return useCallback((...args: Args) => latest.current(...args), [latest]);
}
