import { Radio, RadioGroup, Switch, Tooltip } from '@heroui/react';
import { useTranslation } from 'react-i18next';
import { InfoIcon } from '../../components/icons/InfoIcon';
import { Lang } from '../../i18n/lang';
import { setExifMode, useAppStore } from '../../store/app-store';
import { switchLanguage } from './switch-language';

const BOX = 'flex min-h-12 items-center justify-between rounded-md border bg-default-100 px-4';

export function SettingsPane() {
  const { t, i18n } = useTranslation();
  const exif = useAppStore((state) => state.mode.exif);

  return (
    <div className="w-[564px]">
      <div className={`mt-2 ${BOX}`}>
        <h3 className="text-base font-medium">{t('Language')}</h3>
        {/* Starts on the language of the moment and is not bound to it afterwards. */}
        <RadioGroup
          aria-label={t('Language')}
          size="sm"
          color="secondary"
          orientation="horizontal"
          defaultValue={i18n.language}
          onValueChange={(code) => switchLanguage(i18n, code as Lang)}
        >
          <Radio value={Lang.EN} className="mr-1">
            English
          </Radio>
          <Radio value={Lang.ZH}>简体中文</Radio>
        </RadioGroup>
      </div>
      <div className={`mt-3 ${BOX}`}>
        <div className="flex items-center">
          <h3 className="text-base font-medium">{t('EXIF Mode')}</h3>
          <Tooltip
            content={t('If enabled, only rename files with EXIF data.')}
            placement="right"
            color="secondary"
            radius="none"
            showArrow
            delay={0}
            closeDelay={500}
          >
            <span data-exif-hint className="px-1 text-lg text-default-500">
              <InfoIcon />
            </span>
          </Tooltip>
        </div>
        <Switch
          aria-label={t('EXIF Mode')}
          size="sm"
          color="secondary"
          isSelected={exif}
          onValueChange={setExifMode}
        />
      </div>
    </div>
  );
}
