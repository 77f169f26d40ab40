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
  // The toolkit tints a cell through a positioned layer under its content, and lifts the
  // content over it; three such layers a cell make every drawing of the rows slow. The same
  // tints, as the cell's own background, look the same. The toolkit tints a hovered row from
  // its own hover state; a pointer over the row does here.
  td: slots.td({
    class: [
      'text-start',
      NO_OUTLINE,
      'static before:content-none [&>*]:static',
      'data-[selected=true]:bg-primary/20 first:rounded-s-lg last:rounded-e-lg',
      'group-aria-[selected=false]/tr:group-hover/tr:bg-default-100/70',
    ],
  }),
};
