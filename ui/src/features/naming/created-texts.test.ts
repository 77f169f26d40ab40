import { afterEach, describe, expect, it } from 'vitest';
import { CreatedTexts } from './created-texts';
import { formatDate } from './format-date';

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

// Times near the changes of offset, where a quarter holds two offsets, and far ones.
function times(seed: number): number[] {
  let state = seed;
  const next = () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
  const around = [
    Date.UTC(2024, 2, 31, 1),
    Date.UTC(2024, 9, 27, 1),
    Date.UTC(2024, 9, 5, 15, 30),
    Date.UTC(2024, 2, 10, 5, 30),
  ];
  const spread = Array.from({ length: 400 }, () => Math.round((next() - 0.3) * 4e12));
  const near = around.flatMap((at) =>
    Array.from({ length: 200 }, () => at + Math.round((next() - 0.5) * 4 * 3_600_000)),
  );
  return [...spread, ...near, 0, -1, -62_198_755_200_000, 253_402_300_799_999, 253_402_300_800_000];
}

describe('CreatedTexts', () => {
  // Whole-hour, half-hour and quarter-hour offsets, a half-hour change of offset, and an
  // offset in seconds before 1972.
  it.each([
    'UTC',
    'Europe/Berlin',
    'America/St_Johns',
    'Asia/Kathmandu',
    'Australia/Lord_Howe',
    'Africa/Monrovia',
  ])('writes what formatDate writes in %s', (name) => {
    process.env.TZ = name;
    const texts = new CreatedTexts();
    for (const ms of times(name.length)) expect(texts.text(ms), String(ms)).toBe(formatDate(ms));
  });

  it('leaves an invalid time empty', () => {
    const texts = new CreatedTexts();
    for (const ms of [Number.NaN, Number.POSITIVE_INFINITY, 8.64e15 + 1])
      expect(texts.text(ms)).toBe('');
  });
});
