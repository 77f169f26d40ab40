import type { FileData } from '../src/lib/file-data';

// A camera folder: mostly complete metadata, bursts within one second, some videos and
// files without metadata, names in shuffled order.
export function listing(count: number): FileData[] {
  const files: FileData[] = [];
  for (let i = 0; i < count; i++) {
    const second = String(Math.floor(i / 3) % 60).padStart(2, '0');
    const minute = String(Math.floor(i / 180) % 60).padStart(2, '0');
    const hour = String(Math.floor(i / 10_800) % 24).padStart(2, '0');
    const kind = i % 50;
    const filename = `IMG_${i + 1}.${kind === 7 ? 'MOV' : 'JPG'}`;
    files.push({
      pathname: `/home/me/Pictures/DCIM/${filename}`,
      filename,
      created: 1_700_000_000_000 + i * 1000,
      size: 3_000_000 + i * 17,
      exifError: kind === 3 ? 'Unknown image format' : null,
      exifData:
        kind === 3
          ? null
          : {
              Date: `2024:05:01 ${hour}:${minute}:${second}`,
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

// Every answer of the back end brings fresh record objects, parsed from its text.
export function answer(files: FileData[]): FileData[] {
  return JSON.parse(JSON.stringify(files)) as FileData[];
}

export const SIZES = [100, 10_000, 50_000, 200_000];

// Runs enough to settle at each size without taking minutes at the largest.
export function options(count: number) {
  if (count <= 10_000) return { time: 1000 };
  return { time: 0, iterations: count <= 50_000 ? 8 : 4, warmupIterations: 1 };
}
