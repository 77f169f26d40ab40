import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { TFunction } from 'i18next';
import { toast } from 'react-toastify';
import type { Translate } from '../../i18n/translate';
import { invoke, open } from '../../lib/bridge';
import type { FileData } from '../../lib/file-data';
import { useAppStore } from '../../store/app-store';
import type { FileInfo } from '../naming/file-info';
import { allRows, type FileRows } from '../naming/file-rows';
import { pathSeparator } from '../naming/get-dirname';
import { Listing } from '../naming/listing';
import { prepareNaming } from '../naming/prepare-naming';
import { IpcCommand } from './ipc-command';
import { buildRenameBatch, reloadPaths } from './rename-batch';
import { useErrorDialog, type ErrorRecord } from './useErrorDialog';

export interface Files {
  setSelectedKey: (key: string | null) => void;
  files: FileRows;
  selectedFile: FileInfo | null;
  handleOpenFolder: () => Promise<void>;
  handleDropFiles: (paths: string[]) => Promise<void>;
  handleClickRename: () => Promise<void>;
}

// The two ways to a new listing. Apart from useFiles: these callbacks are kept over renders,
// and a callback holds the whole scope of the render that made it, with that render's listing.
function useLoaders(
  setListing: (listing: Listing) => void,
  handleError: (record: ErrorRecord) => void,
  t: TFunction,
) {
  const handleDropFiles = useCallback(
    async (paths: string[]) => {
      try {
        setListing(
          new Listing(await invoke<FileData[]>(IpcCommand.GET_FILES_FROM_PATHS, { paths })),
        );
      } catch (err) {
        handleError({ err, title: t('Read Files Error') });
      }
    },
    [setListing, handleError, t],
  );

  const handleOpenFolder = useCallback(async () => {
    let dirPath: string | string[] | null;
    try {
      dirPath = await open({ multiple: false, directory: true, recursive: false });
    } catch (err) {
      handleError({ err, title: t('Open Folder Error') });
      return;
    }
    if (typeof dirPath !== 'string' || !dirPath) return;
    try {
      setListing(new Listing(await invoke<FileData[]>(IpcCommand.GET_FILES_FROM_DIR, { dirPath })));
    } catch (err) {
      handleError({ err, title: t('Read Folder Error') });
    }
  }, [setListing, handleError, t]);

  return { handleDropFiles, handleOpenFolder };
}

// The file list, the selection and the three file operations.
export function useFiles(format: string, onRenamed: () => void): Files {
  const { t } = useTranslation();
  const exifMode = useAppStore((state) => state.mode.exif);
  const handleError = useErrorDialog();
  // The last listing, made ready for naming; its records are not kept. A new answer
  // replaces it whole, so nothing of an older listing stays reachable.
  const [listing, setListing] = useState(() => new Listing([]));
  const [selectedKey, setSelectedKey] = useState<string | null>(null);
  // A ref, not state: a second press in the same frame must already see it.
  const busy = useRef(false);

  // React keeps the state of the render before the last beside the current one, until
  // the next render; one more render after a new listing lets the previous one go at once.
  const [, settle] = useReducer((count: number) => count + 1, 0);
  useEffect(() => settle(), [listing]);
  // Rows that a new rule leaves as they were keep their objects, and a rule that changes
  // no row gives the same list. A row's object is made when the table draws it.
  const files = useMemo(
    () => listing.name(exifMode, format, t as Translate),
    [listing, exifMode, format, t],
  );
  const selectedFile = useMemo(
    () => (selectedKey === null ? null : (files.at(files.indexOfPath(selectedKey)) ?? null)),
    [files, selectedKey],
  );

  const { handleDropFiles, handleOpenFolder } = useLoaders(setListing, handleError, t);
  // While the page waits for its first folder.
  useEffect(() => {
    const timer = setTimeout(prepareNaming);
    return () => clearTimeout(timer);
  }, []);

  const handleClickRename = async () => {
    if (busy.current) return;
    const rows = allRows(files);
    const renamePathData = buildRenameBatch(rows, Date.now(), pathSeparator());
    if (renamePathData.length === 0) {
      toast.info(t('No need to perform renaming'));
      return;
    }
    busy.current = true;
    let renamed: string[];
    try {
      renamed = await invoke<string[]>(IpcCommand.RENAME_FILES, { renamePathData });
    } catch (err) {
      handleError({ err, title: t('Rename Files Error') });
      return;
    } finally {
      busy.current = false;
    }
    void handleDropFiles(reloadPaths(rows, renamed));
    toast.success(t('Rename Success!'));
    onRenamed();
  };

  return {
    setSelectedKey,
    files,
    selectedFile,
    handleOpenFolder,
    handleDropFiles,
    handleClickRename,
  };
}
