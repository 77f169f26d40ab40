// The back end's three commands.
export const IpcCommand = {
  GET_FILES_FROM_DIR: 'get_files_from_dir',
  GET_FILES_FROM_PATHS: 'get_files_from_paths',
  RENAME_FILES: 'rename_files',
} as const;

export type IpcCommand = (typeof IpcCommand)[keyof typeof IpcCommand];
