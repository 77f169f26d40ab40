import { AnimatePresence } from 'framer-motion';
import { memo } from 'react';
import { DragOverlay } from './features/files/DragOverlay';
import { DropZone } from './features/files/DropZone';
import { ToastHost } from './features/files/ToastHost';
import { useDragDrop } from './features/files/useDragDrop';
import { useFiles } from './features/files/useFiles';
import { FileDetails } from './features/details/FileDetails';
import { SettingsModal } from './features/settings/SettingsModal';
import { FileTable } from './features/table/FileTable';
import { Toolbar } from './features/toolbar/Toolbar';
import { useFormatHistory } from './features/toolbar/useFormatHistory';

// Neither takes anything from the frame: a keystroke in the rule must not draw them again.
const Settings = memo(SettingsModal);
const Toasts = memo(ToastHost);

export function App() {
  const { inputValue, setInputValue, format, setFormat, formatOptions, addFormatOption } =
    useFormatHistory();
  const {
    setSelectedKey,
    files,
    selectedFile,
    handleOpenFolder,
    handleDropFiles,
    handleClickRename,
  } = useFiles(format, () => addFormatOption(format));
  const isDragging = useDragDrop(handleDropFiles);
  const hasFiles = files.length > 0;

  return (
    <main className="flex h-screen p-4">
      <div className="flex min-w-0 flex-1 flex-col">
        <Toolbar
          inputValue={inputValue}
          format={format}
          formatOptions={formatOptions}
          hasFiles={hasFiles}
          onInputValueChange={setInputValue}
          onFormatChange={setFormat}
          onClickOpen={handleOpenFolder}
          onClickRename={handleClickRename}
        />
        {hasFiles ? (
          <FileTable files={files} onSelectedKeyChange={setSelectedKey} />
        ) : (
          <DropZone isDragging={isDragging} />
        )}
      </div>
      {selectedFile && <FileDetails key={selectedFile.pathname} fileInfo={selectedFile} />}
      <Settings />
      <AnimatePresence>
        {hasFiles && isDragging && <DragOverlay key="drag-overlay" />}
      </AnimatePresence>
      <Toasts />
    </main>
  );
}
