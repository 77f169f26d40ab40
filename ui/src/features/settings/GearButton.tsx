import { motion } from 'framer-motion';
import { SettingsIcon } from '../../components/icons/SettingsIcon';
import { setVisible } from '../../store/app-store';

// The animation facility's own defaults for these two properties, written out.
const GEAR_TRANSITION = {
  rotate: { type: 'spring', stiffness: 500, damping: 25, restSpeed: 10 },
  scale: { type: 'spring', stiffness: 550, damping: 30, restSpeed: 10 },
} as const;

export function GearButton() {
  return (
    <div className="fixed bottom-2 left-2 text-base text-default-500">
      <motion.button
        type="button"
        aria-label="settings"
        className="p-1 outline-none"
        whileHover={{ scale: 1.6, rotate: 90 }}
        whileTap={{ scale: 1.2, rotate: 180 }}
        transition={GEAR_TRANSITION}
        onClick={() => setVisible(true)}
      >
        <SettingsIcon />
      </motion.button>
    </div>
  );
}
