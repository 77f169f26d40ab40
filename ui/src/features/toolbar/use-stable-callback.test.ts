import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { collectGarbage } from '../../test/collect-garbage';
import { useStableCallback } from './use-stable-callback';

describe('useStableCallback', () => {
  it('stays the same function and calls the newest callback', () => {
    const { result, rerender } = renderHook(({ n }) => useStableCallback(() => n), {
      initialProps: { n: 1 },
    });
    const first = result.current;
    rerender({ n: 2 });
    expect(result.current).toBe(first);
    expect(first()).toBe(2);
  });

  it('keeps nothing of the callbacks before the newest', async () => {
    const held: { n: number; ref: WeakRef<object> }[] = [];
    // Each callback holds a large value of its own, as a frame's handler holds its listing.
    const callbackOf = (n: number) => {
      const value = { n };
      held.push({ n, ref: new WeakRef(value) });
      return () => value.n;
    };
    const { result, rerender } = renderHook(({ n }) => useStableCallback(callbackOf(n)), {
      initialProps: { n: 0 },
    });
    for (let n = 1; n < 3; n++) {
      rerender({ n });
      rerender({ n });
    }
    await collectGarbage();
    expect(result.current()).toBe(2);
    // The render before the last may still hold its own callback; no earlier one is held.
    const reachable = held.filter(({ ref }) => ref.deref() !== undefined).map(({ n }) => n);
    expect([...new Set(reachable)]).toEqual([2]);
  });
});
