import { Tab, Tabs } from '@heroui/react';
import { useTranslation } from 'react-i18next';
import { HeartIcon } from '../../components/icons/HeartIcon';
import { HelpIcon } from '../../components/icons/HelpIcon';
import { SettingsIcon } from '../../components/icons/SettingsIcon';
import { toggleVisible } from '../../store/app-store';
import { AboutPane } from './AboutPane';
import { HelpPane } from './HelpPane';
import { SettingsPane } from './SettingsPane';
import { TabCursor } from './TabCursor';
import { TabKey } from './tab-key';
import { TabTitle } from './TabTitle';
import { useTabCursor } from './use-tab-cursor';

const TAB_ICON = 'mr-1 text-lg';

// Only the selected tab's pane is mounted; the others are drawn anew when selected.
export function SettingsTabs({
  tab,
  onTabChange,
}: {
  tab: TabKey;
  onTabChange: (tab: TabKey) => void;
}) {
  const { t } = useTranslation();
  const cursor = useTabCursor(tab);

  return (
    <div ref={cursor.ref} className="relative flex flex-col items-center">
      <Tabs
        aria-label={t('Settings')}
        variant="underlined"
        color="secondary"
        selectedKey={tab}
        onSelectionChange={(key) => onTabChange(key as TabKey)}
        disableCursorAnimation
      >
        <Tab
          key={TabKey.Settings}
          title={<TabTitle icon={<SettingsIcon className={TAB_ICON} />} text={t('Settings')} />}
        >
          <SettingsPane />
        </Tab>
        <Tab
          key={TabKey.Help}
          title={<TabTitle icon={<HelpIcon className={TAB_ICON} />} text={t('Help')} />}
        >
          <HelpPane toggleVisible={toggleVisible} />
        </Tab>
        <Tab
          key={TabKey.About}
          title={<TabTitle icon={<HeartIcon className={TAB_ICON} />} text={t('About')} />}
        >
          <AboutPane />
        </Tab>
      </Tabs>
      {cursor.box && <TabCursor box={cursor.box} />}
    </div>
  );
}
