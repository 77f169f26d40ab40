import type { ReactNode } from 'react';

export function TabTitle({ icon, text }: { icon: ReactNode; text: string }) {
  return (
    <div className="flex items-center">
      {icon}
      <span>{text}</span>
    </div>
  );
}
