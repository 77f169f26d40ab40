import { motion } from 'framer-motion';
import type { CursorBox } from './use-tab-cursor';

// The toolkit's own cursor glides by a CSS transition; this one springs to the selected title.
const CURSOR_SPRING = { type: 'spring', bounce: 0.15, duration: 0.5 } as const;

export function TabCursor({ box }: { box: CursorBox }) {
  return (
    <motion.span
      data-tab-cursor
      aria-hidden="true"
      className="absolute h-[2px] bg-secondary"
      initial={false}
      animate={{ left: box.left, top: box.top, width: box.width }}
      transition={CURSOR_SPRING}
    />
  );
}
