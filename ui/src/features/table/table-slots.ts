import { table } from '@heroui/react';

const NO_OUTLINE = 'outline-none data-[focus-visible=true]:outline-0';

// The toolkit's table look: compact, primary colour, no card around it, a sticky header. The
// toolkit's component itself builds a record of every row it is given on each render, so the
// rows in view are drawn in the same classes here.
const slots = table({
  isCompact: true,
  color: 'primary',
  isHeaderSticky: true,
  layout: 'fixed',
  fullWidth: true,
});

export const tableClass = {
  base: slots.base(),
  table: slots.table(),
  thead: slots.thead(),
  tbody: slots.tbody(),
  headerRow: slots.tr({ class: NO_OUTLINE }),
  th: slots.th({ class: 'text-start' }),
  tr: slots.tr({ class: ['cursor-default', NO_OUTLINE] }),
  // The toolkit tints a hovered row from its own hover state; a pointer over the row does here.
  td: slots.td({
    class: [
      'text-start',
      NO_OUTLINE,
      'group-aria-[selected=false]/tr:group-hover/tr:before:bg-default-100',
      'group-aria-[selected=false]/tr:group-hover/tr:before:opacity-70',
    ],
  }),
};
