import type { Translate } from '../../i18n/translate';
import type { FileData } from '../../lib/file-data';
import { canPreview, PREVIEW_SIZE_LIMIT } from './can-preview';
import { CreatedTexts } from './created-texts';
import { ExifStatus } from './exif-status';
import type { FileInfo } from './file-info';
import type { FileRows } from './file-rows';
import { formatSize } from './format-size';
import { dirnameAt } from './get-dirname';
import { SharedValues, statusOf } from './record-facts';

const UNKNOWN_IMAGE_FORMAT = 'Unknown image format';

// The status messages in one language. The translation function may be slow: each is asked
// for once at most, and only when a row shows it.
export class Messages {
  readonly t: Translate;
  #missing: string | undefined;
  #unknown: string | undefined;

  constructor(t: Translate) {
    this.t = t;
  }

  get missing(): string {
    return (this.#missing ??= this.t('Missing EXIF data'));
  }

  get unknown(): string {
    return (this.#unknown ??= this.t(UNKNOWN_IMAGE_FORMAT));
  }
}

// A listing's records in table order, and the rows made of them. A row is made when first
// asked for and kept while its new name and message stay, so a new rule leaves the objects of
// the rows it does not rename as they were.
export class ListedRows {
  readonly records: readonly FileData[];
  readonly paths: readonly string[];
  readonly status: Uint8Array;
  // Rows whose error is the unknown format: their message is translated.
  readonly unknownFormat: Uint8Array;
  // How many rows lack complete metadata.
  readonly incomplete: number;
  // The naming whose rows are kept; an older one's rows are made afresh, so that reading it
  // takes nothing from the rows of the newest.
  newest: NamedRows | undefined;
  readonly #separator: string;
  readonly #made: (FileInfo | undefined)[];
  readonly #created: CreatedTexts;
  // Whether a file can be previewed, by lower-cased extension.
  readonly #previews: Map<string, boolean>;

  constructor(records: readonly FileData[], separator: string) {
    const count = records.length;
    this.records = records;
    this.#separator = separator;
    this.status = new Uint8Array(count);
    this.unknownFormat = new Uint8Array(count);
    const paths = new Array<string>(count);
    const shared = new SharedValues();
    let incomplete = 0;
    for (let i = 0; i < count; i++) {
      const file = records[i] as FileData;
      const status = statusOf(file);
      this.status[i] = status;
      if (status !== ExifStatus.SUCCESS) incomplete++;
      if (status === ExifStatus.ERROR && file.exifError === UNKNOWN_IMAGE_FORMAT) {
        this.unknownFormat[i] = 1;
      }
      paths[i] = file.pathname;
      shared.take(file.exifData);
    }
    this.paths = paths;
    this.incomplete = incomplete;
    this.#made = new Array<FileInfo | undefined>(count);
    this.#created = new CreatedTexts();
    this.#previews = new Map();
  }

  // The same rows in another order: `order` gives each new position's old one. The rows made
  // so far move along.
  reordered(order: readonly number[]): ListedRows {
    const moved = new ListedRows(
      order.map((i) => this.records[i] as FileData),
      this.#separator,
    );
    order.forEach((from, to) => {
      moved.#made[to] = this.#made[from];
    });
    return moved;
  }

  // The record's creation time as `formatDate` writes it.
  created(row: number): string {
    return this.#created.text((this.records[row] as FileData).created);
  }

  message(row: number, messages: Messages): string {
    const status = this.status[row];
    if (status === ExifStatus.SUCCESS) return '';
    if (status === ExifStatus.WARNING) return messages.missing;
    // An error other than the unknown format is shown as the back end wrote it.
    if (this.unknownFormat[row] === 1) return messages.unknown;
    return (this.records[row] as FileData).exifError ?? '';
  }

  row(index: number, newFilename: string, exifMsg: string, keep: boolean): FileInfo {
    const made = this.#made[index];
    if (made?.newFilename === newFilename && made.exifMsg === exifMsg) return made;
    const row = made ? { ...made, newFilename, exifMsg } : this.#make(index, newFilename, exifMsg);
    if (keep) this.#made[index] = row;
    return row;
  }

  #make(index: number, newFilename: string, exifMsg: string): FileInfo {
    const file = this.records[index] as FileData;
    const { filename, pathname } = file;
    // The media type goes by the extension, or by the whole name when it has none.
    const dot = filename.lastIndexOf('.');
    const type = (dot < 0 ? filename : filename.slice(dot + 1)).toLowerCase();
    let preview = this.#previews.get(type);
    if (preview === undefined) {
      preview = canPreview(type, 0);
      this.#previews.set(type, preview);
    }
    return {
      created: this.created(index),
      pathname,
      dirname: dirnameAt(pathname, this.#separator),
      filename,
      newFilename,
      size: formatSize(file.size),
      preview: preview && !(file.size > PREVIEW_SIZE_LIMIT),
      exifStatus: this.status[index] as ExifStatus,
      exifMsg,
      exifData: file.exifData,
    };
  }
}

// The new names of a listing's rows in table order, each asked for by its row.
export interface Names {
  readonly length: number;
  name(row: number): string;
}

// The rows of one naming: the listing's rows under one list of new names and one language.
export class NamedRows implements FileRows {
  readonly length: number;
  readonly paths: readonly string[];
  readonly names: Names;
  readonly messages: Messages;
  readonly #listed: ListedRows;

  constructor(listed: ListedRows, names: Names, messages: Messages) {
    this.#listed = listed;
    this.length = names.length;
    this.paths = listed.paths;
    this.names = names;
    this.messages = messages;
  }

  at(index: number): FileInfo | undefined {
    if (!(index >= 0 && index < this.length)) return undefined;
    const listed = this.#listed;
    const name = this.names.name(index);
    return listed.row(index, name, listed.message(index, this.messages), listed.newest === this);
  }

  indexOfPath(pathname: string): number {
    return this.paths.indexOf(pathname);
  }
}
