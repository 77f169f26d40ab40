import { cn } from '@heroui/react';
import { memo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { VisibleName } from '../../components/VisibleName';
import { FileIcon } from '../../components/icons/FileIcon';
import { convertFileSrc } from '../../lib/bridge';
import type { FileInfo } from '../naming/file-info';
import { detailLines } from './detail-lines';

// What the panel shows of a file. A new rule gives the selected row a new FileInfo with a new
// name only, which the panel does not show, so it is not drawn again for it.
function sameShown(a: { fileInfo: FileInfo }, b: { fileInfo: FileInfo }) {
  const x = a.fileInfo;
  const y = b.fileInfo;
  return (
    x === y ||
    (x.pathname === y.pathname &&
      x.filename === y.filename &&
      x.size === y.size &&
      x.created === y.created &&
      x.preview === y.preview &&
      x.exifData === y.exifData)
  );
}

// The frame gives each selected file a panel of its own, so both flags start afresh.
export const FileDetails = memo(function FileDetails({ fileInfo }: { fileInfo: FileInfo }) {
  const { t } = useTranslation();
  const [loaded, setLoaded] = useState(false);
  const [failed, setFailed] = useState(false);
  const address = fileInfo.preview ? convertFileSrc(fileInfo.pathname, 'asset') : undefined;

  return (
    <aside data-details className="ml-4 w-[248px] shrink-0 overflow-y-auto">
      <div className="flex h-[143px] items-center justify-center">
        {address && !failed ? (
          <div className={cn('px-1 pb-1', loaded && 'shadow-medium')}>
            <img
              src={address}
              alt=""
              className="h-[135px] max-w-full object-contain"
              onLoad={() => setLoaded(true)}
              onError={() => setFailed(true)}
            />
          </div>
        ) : (
          <FileIcon className="text-5xl text-default-500" />
        )}
      </div>
      <h2 className="mt-2 text-center text-base font-semibold break-all whitespace-break-spaces">
        <VisibleName name={fileInfo.filename} />
      </h2>
      <div className="text-xs text-default-500">
        <div className="mt-1 flex justify-between">
          <span>{t('File Size')}</span>
          <span>{fileInfo.size}</span>
        </div>
        <div className="mt-1 flex justify-between">
          <span>{t('Date Created')}</span>
          <span>{fileInfo.created}</span>
        </div>
      </div>
      <h3 className="mt-6 text-xs font-bold">{t('EXIF Information')}</h3>
      <hr className="my-1" />
      <ul className="text-xs font-medium">
        {detailLines(fileInfo.exifData).map(({ label, value }) => (
          <li key={label}>
            <div className="flex justify-between">
              <span className="mr-6 shrink-0 text-default-500">{t(label)}</span>
              <span className="min-w-0 text-right wrap-anywhere">{value}</span>
            </div>
            <hr className="my-1" />
          </li>
        ))}
      </ul>
    </aside>
  );
}, sameShown);
