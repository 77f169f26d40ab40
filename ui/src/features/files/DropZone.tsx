import { cn } from '@heroui/react';
import { useTranslation } from 'react-i18next';

export function DropZone({ isDragging }: { isDragging: boolean }) {
  const { t } = useTranslation();
  return (
    <div
      data-drop-zone
      data-dragging={isDragging}
      aria-hidden="true"
      className={cn(
        'flex-center mb-5 h-full w-full cursor-default rounded-3xl border-2 border-dashed select-none',
        isDragging ? 'border-pink-400' : 'border-default-400',
      )}
    >
      <p className="text-lg text-default-500 xl:text-xl">{t('Drop Files')}</p>
    </div>
  );
}
