import { useLayoutEffect, useRef, type RefObject } from 'react';

// The newest `value`, for functions that run after the render that made them. A function kept
// over renders holds the whole scope of the render that made it; reading through this ref, it
// holds nothing of that render's values.
export function useLatest<T>(value: T): RefObject<T> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
