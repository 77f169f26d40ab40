import { Modal, ModalBody, ModalContent } from '@heroui/react';
import { useState } from 'react';
import { setVisible, useAppStore } from '../../store/app-store';
import { GearButton } from './GearButton';
import { SettingsTabs } from './SettingsTabs';
import { TabKey } from './tab-key';
import { useSettingsShortcut } from './use-settings-shortcut';

// Mounted for the life of the page, so the tab shown last is shown again at the next opening.
export function SettingsModal() {
  const visible = useAppStore((state) => state.visible);
  const [tab, setTab] = useState<TabKey>(TabKey.Help);
  useSettingsShortcut();

  return (
    <>
      <GearButton />
      <Modal
        isOpen={visible}
        onClose={() => setVisible(false)}
        backdrop="blur"
        placement="center"
        className="my-0 h-[540px] max-w-[652px] sm:my-0"
      >
        <ModalContent>
          <ModalBody>
            <div className="flex flex-col items-center bg-white p-4">
              <SettingsTabs tab={tab} onTabChange={setTab} />
            </div>
          </ModalBody>
        </ModalContent>
      </Modal>
    </>
  );
}
