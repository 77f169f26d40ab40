import {
  Dropdown,
  DropdownItem,
  DropdownMenu,
  DropdownTrigger,
  type Selection,
} from '@heroui/react';
import { memo, useState } from 'react';
import { HistoryIcon } from '../../components/icons/HistoryIcon';

export interface HistoryMenuProps {
  options: string[];
  // The rule in force, read when the menu opens: each keystroke changes it, and the closed
  // menu shows nothing of it, so it is not a property that would draw the menu again.
  readFormat: () => string;
  onPick: (rule: string) => void;
}

// The last rules that renamed files; picking one puts it in the input and in force.
export const HistoryMenu = memo(function HistoryMenu({
  options,
  readFormat,
  onPick,
}: HistoryMenuProps) {
  const [openedWith, setOpenedWith] = useState<string | null>(null);
  const pick = (keys: Selection) => {
    if (keys === 'all') return;
    const [picked] = keys;
    if (typeof picked === 'string') onPick(picked);
  };

  return (
    <Dropdown
      placement="bottom-end"
      offset={14}
      isOpen={openedWith !== null}
      onOpenChange={(open) => setOpenedWith(open ? readFormat() : null)}
    >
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
        selectedKeys={openedWith === null ? [] : [openedWith]}
        onSelectionChange={pick}
      >
        {options.map((option) => (
          <DropdownItem key={option}>{option}</DropdownItem>
        ))}
      </DropdownMenu>
    </Dropdown>
  );
});
