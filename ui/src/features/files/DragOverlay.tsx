import { motion } from 'framer-motion';

export function DragOverlay() {
  return (
    <motion.div
      data-drag-overlay
      className="fixed inset-2 z-50 overflow-hidden rounded-xl border-2 border-dashed border-pink-400"
      initial={{ opacity: 0, scale: 0.75 }}
      animate={{ opacity: 1, scale: 1 }}
      exit={{ opacity: 0, scale: 0.75 }}
    >
      <div className="h-full w-full bg-black/10" />
    </motion.div>
  );
}
