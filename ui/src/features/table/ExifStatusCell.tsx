import { Tooltip } from '@heroui/react';
import type { ReactNode } from 'react';
import { VisibleName } from '../../components/VisibleName';
import { CheckIcon } from '../../components/icons/CheckIcon';
import { CloseIcon } from '../../components/icons/CloseIcon';
import { WarningIcon } from '../../components/icons/WarningIcon';
import { ExifStatus } from '../naming/exif-status';
import type { FileInfo } from '../naming/file-info';

const ICON = 'text-base xl:text-lg';

function Flagged({
  color,
  message,
  children,
}: {
  color: 'warning' | 'danger';
  message: string;
  children: ReactNode;
}) {
  return (
    <Tooltip
      // The back end's error text may hold a file name.
      content={<VisibleName name={message} markClassName="opacity-70" />}
      color={color}
      size="sm"
      showArrow
      radius="none"
      delay={0}
      closeDelay={100}
    >
      <span className="flex w-fit px-1">{children}</span>
    </Tooltip>
  );
}

export function ExifStatusCell({ fileInfo }: { fileInfo: FileInfo }) {
  switch (fileInfo.exifStatus) {
    case ExifStatus.SUCCESS:
      return (
        <span className="flex w-fit px-1">
          <CheckIcon data-status="success" className={`${ICON} text-success`} />
        </span>
      );
    case ExifStatus.WARNING:
      return (
        <Flagged color="warning" message={fileInfo.exifMsg}>
          <WarningIcon data-status="warning" className={`${ICON} text-warning`} />
        </Flagged>
      );
    case ExifStatus.ERROR:
      return (
        <Flagged color="danger" message={fileInfo.exifMsg}>
          <CloseIcon data-status="error" className={`${ICON} text-danger`} />
        </Flagged>
      );
    default:
      return null;
  }
}
