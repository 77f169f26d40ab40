// Bottom part of the scrolling area that the fade hides.
export const FADE_HEIGHT = 40;

// The scroll position that shows row `index` (rows of `rowHeight` under a sticky header of
// `headerHeight`) clear of the header and the fade, moving as little as possible.
export function scrollTopFor(
  index: number,
  rowHeight: number,
  headerHeight: number,
  scrollTop: number,
  viewHeight: number,
): number {
  const top = headerHeight + index * rowHeight;
  if (top - headerHeight < scrollTop) return Math.max(0, top - headerHeight);
  const bottom = top + rowHeight + FADE_HEIGHT;
  if (bottom > scrollTop + viewHeight) return bottom - viewHeight;
  return scrollTop;
}
