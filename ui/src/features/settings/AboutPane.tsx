import { useTranslation } from 'react-i18next';
import { RepoIcon } from '../../components/icons/RepoIcon';
import { appVersion } from '../../lib/app-version';
import { CoffeeButton } from './CoffeeButton';
import { RELEASES_URL, REPOSITORY_URL } from './links';

const BOX = 'rounded-md border bg-default-100 px-4 py-3';
const LINK = 'text-secondary underline';

// The shell hands a new-window https link to the system's browser; the pane calls nothing.
export function AboutPane() {
  const { t } = useTranslation();

  return (
    <div className="w-[564px]">
      <div className={`mt-2 ${BOX}`}>
        <div className="mb-2 flex items-baseline">
          <h3 className="text-base font-semibold">{t('Velmora')}</h3>
          <a className={`ml-2 ${LINK}`} href={RELEASES_URL} target="_blank" rel="noreferrer">
            v{appVersion}
          </a>
        </div>
        <p>
          <a
            className={`inline-flex items-center ${LINK}`}
            href={REPOSITORY_URL}
            target="_blank"
            rel="noreferrer"
          >
            <RepoIcon className="mr-1 text-lg" />
            {t('This software is completely free and open source on Github.')}
          </a>
        </p>
      </div>
      <div className={`mt-3 ${BOX}`}>
        <p>
          {t('If you find this tool helpful, you can')}
          <CoffeeButton />
        </p>
      </div>
    </div>
  );
}
