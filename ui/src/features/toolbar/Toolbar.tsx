import { Button, cn, Input } from '@heroui/react';
import { memo, useRef, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { FolderOpenIcon } from '../../components/icons/FolderOpenIcon';
import { HistoryMenu } from './HistoryMenu';
import { useStableCallback } from './use-stable-callback';

export interface ToolbarProps {
  inputValue: string;
  onInputValueChange: (value: string) => void;
  format: string;
  formatOptions: string[];
  onFormatChange: (format: string) => void;
  hasFiles: boolean;
  onClickOpen: () => void;
  onClickRename: () => void;
}

// A keystroke draws the rule input again; the buttons and the history menu take nothing that
// a keystroke changes, so they stay as they are.
const OpenButton = memo(function OpenButton({ onPress }: { onPress: () => void }) {
  const { t } = useTranslation();
  return (
    <Button
      radius="sm"
      size="sm"
      className="btn--grad-blue shrink-0"
      startContent={<FolderOpenIcon className="text-base" />}
      onPress={onPress}
    >
      {t('Open Folder')}
    </Button>
  );
});

const RenameButton = memo(function RenameButton({ onPress }: { onPress: () => void }) {
  const { t } = useTranslation();
  return (
    <Button radius="sm" size="sm" className="btn--grad-pink ml-4 shrink-0" onPress={onPress}>
      {t('Rename')}🚀
    </Button>
  );
});

export function Toolbar({
  inputValue,
  onInputValueChange,
  format,
  formatOptions,
  onFormatChange,
  hasFiles,
  onClickOpen,
  onClickRename,
}: ToolbarProps) {
  // While an input method composes, the shown text changes but the rule in force waits.
  const composing = useRef(false);

  const change = (value: string) => {
    onInputValueChange(value);
    if (!composing.current) onFormatChange(value.trim());
  };
  const settle = (value: string) => {
    const trimmed = value.trim();
    onInputValueChange(trimmed);
    onFormatChange(trimmed);
  };
  const leaveOnKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' || event.key === 'Escape') event.currentTarget.blur();
  };
  const pick = useStableCallback((picked: string) => {
    onInputValueChange(picked);
    onFormatChange(picked);
  });
  const readFormat = useStableCallback(() => format);
  const open = useStableCallback(onClickOpen);
  const rename = useStableCallback(onClickRename);

  return (
    <div className="mb-4 flex h-8 shrink-0 items-center justify-between">
      <OpenButton onPress={open} />
      <div className={cn('w-full items-center justify-end pl-20', hasFiles ? 'flex' : 'hidden')}>
        <Input
          aria-label="rule"
          className="max-w-80"
          variant="underlined"
          color="primary"
          size="sm"
          value={inputValue}
          onChange={(event) => change(event.target.value)}
          onCompositionStart={() => {
            composing.current = true;
          }}
          onCompositionEnd={(event) => {
            composing.current = false;
            onFormatChange(event.currentTarget.value.trim());
          }}
          onKeyDown={leaveOnKey}
          onBlur={(event) => settle(event.currentTarget.value)}
        />
        <HistoryMenu options={formatOptions} readFormat={readFormat} onPick={pick} />
        <RenameButton onPress={rename} />
      </div>
    </div>
  );
}
