import { Snippet } from '@heroui/react';
import { useTranslation } from 'react-i18next';
import { FORMAT_VARIABLES } from '../naming/format-variables';

const BOX = 'rounded-md border bg-default-100 px-4 py-3';
const HEADING = 'text-base font-semibold';

// A copy closes the modal at once, without waiting for the clipboard, so the placeholder can be
// pasted into the rule straight away.
export function HelpPane({ toggleVisible }: { toggleVisible: () => void }) {
  const { t } = useTranslation();

  return (
    <div className="w-[564px]">
      <div className={`mt-2 ${BOX}`}>
        <h3 className={`mb-2 ${HEADING}`}>{t('1. Select a folder or drag and drop files')}</h3>
        <p>{t('Selected files will be displayed in the table.')}</p>
      </div>
      <div className={`mt-3 ${BOX}`}>
        <h3 className={`mb-2 ${HEADING}`}>{t('2. Enter the rename rule')}</h3>
        <p>
          {t(
            'The variables listed below are supported, and you can preview the expected new name in the table.',
          )}
        </p>
        <div className="flex flex-wrap">
          {FORMAT_VARIABLES.map((variable) => (
            <Snippet
              key={variable}
              size="sm"
              color="secondary"
              symbol=""
              disableTooltip
              className="mt-2 mr-2 gap-0 pl-2.5 text-secondary"
              classNames={{ copyButton: 'ml-0 text-sm' }}
              onCopy={() => toggleVisible()}
            >
              {variable}
            </Snippet>
          ))}
        </div>
      </div>
      <div className={`mt-3 ${BOX}`}>
        <h3 className={HEADING}>{t('3. Click `Rename` button to change names')}</h3>
      </div>
    </div>
  );
}
