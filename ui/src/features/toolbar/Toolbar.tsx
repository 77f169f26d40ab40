import {
  Button,
  cn,
  Dropdown,
  DropdownItem,
  DropdownMenu,
  DropdownTrigger,
  Input,
  type Selection,
} from '@heroui/react';
import { useRef, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { FolderOpenIcon } from '../../components/icons/FolderOpenIcon';
import { HistoryIcon } from '../../components/icons/HistoryIcon';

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
  const { t } = useTranslation();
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
  const pick = (keys: Selection) => {
    if (keys === 'all') return;
    const [picked] = keys;
    if (typeof picked !== 'string') return;
    onInputValueChange(picked);
    onFormatChange(picked);
  };

  return (
    <div className="mb-4 flex h-8 shrink-0 items-center justify-between">
      <Button
        radius="sm"
        size="sm"
        className="btn--grad-blue shrink-0"
        startContent={<FolderOpenIcon className="text-base" />}
        onPress={onClickOpen}
      >
        {t('Open Folder')}
      </Button>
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
        <Dropdown placement="bottom-end" offset={14}>
          <DropdownTrigger>
            <button type="button" aria-label="history" className="flex shrink-0 outline-none">
              <HistoryIcon className="cursor-pointer text-large text-default-500" />
            </button>
          </DropdownTrigger>
          <DropdownMenu
            aria-label="history"
            color="secondary"
            variant="light"
            selectionMode="single"
            disallowEmptySelection
            selectedKeys={[format]}
            onSelectionChange={pick}
          >
            {formatOptions.map((option) => (
              <DropdownItem key={option}>{option}</DropdownItem>
            ))}
          </DropdownMenu>
        </Dropdown>
        <Button
          radius="sm"
          size="sm"
          className="btn--grad-pink ml-4 shrink-0"
          onPress={onClickRename}
        >
          {t('Rename')}🚀
        </Button>
      </div>
    </div>
  );
}
