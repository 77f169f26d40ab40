import { bench, describe } from 'vitest';
import { buildFileList } from '../src/features/naming/build-file-list';
import { DEFAULT_FORMAT } from '../src/features/naming/format-variables';
import type { FileData } from '../src/lib/file-data';

// A camera folder: mostly complete metadata, bursts within one second, some videos and
// files without metadata, names in shuffled order.
function listing(count: number): FileData[] {
  const files: FileData[] = [];
  for (let i = 0; i < count; i++) {
    const second = String(Math.floor(i / 3) % 60).padStart(2, '0');
    const minute = String(Math.floor(i / 180) % 60).padStart(2, '0');
    const kind = i % 50;
    files.push({
      pathname: `C:\\Users\\me\\Pictures\\DCIM\\IMG_${i + 1}.${kind === 7 ? 'MOV' : 'JPG'}`,
      filename: `IMG_${i + 1}.${kind === 7 ? 'MOV' : 'JPG'}`,
      created: 1_700_000_000_000 + i * 1000,
      size: 3_000_000 + i * 17,
      exifError: kind === 3 ? 'Unknown image format' : null,
      exifData:
        kind === 3
          ? null
          : {
              Date: `2024-05-01 08:${minute}:${second}`,
              Make: 'Canon',
              Camera: 'EOS R6',
              Lens: kind === 9 ? null : 'RF24-105mm F4 L IS USM',
              FocalLength: '50',
              Aperture: '4',
              Shutter: '1/250',
              ISO: '100',
            },
    });
  }
  for (let i = files.length - 1; i > 0; i--) {
    const j = (i * 7919) % (i + 1);
    [files[i], files[j]] = [files[j] as FileData, files[i] as FileData];
  }
  return files;
}

const t = (key: string) => key;
// What the rule holds while a placeholder is being typed.
const STRAY_BRACE = '{YYYY}{MM}{DD} {h';

for (const count of [10_000, 50_000]) {
  const shuffled = listing(count);
  const sorted = listing(count);
  buildFileList(sorted, false, DEFAULT_FORMAT, t);

  describe(`buildFileList, ${count} records`, () => {
    // Fresh record objects, as every answer of the back end brings; the copy is timed too.
    bench('a new listing (unsorted, copying included)', () => {
      buildFileList(
        shuffled.map((file) => ({ ...file })),
        false,
        DEFAULT_FORMAT,
        t,
      );
    });
    bench('a keystroke (already sorted)', () => {
      buildFileList(sorted, false, `${DEFAULT_FORMAT} {Make}`, t);
    });
    bench('a keystroke with a stray "{"', () => {
      buildFileList(sorted, false, STRAY_BRACE, t);
    });
    bench('a keystroke in EXIF mode', () => {
      buildFileList(sorted, true, DEFAULT_FORMAT, t);
    });
  });
}
