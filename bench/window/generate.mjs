// Writes a camera-like folder of <count> small files: JPEGs with a full Exif block whose capture
// times vary (bursts of three in one second, so the engine numbers them), some without Exif and
// some clips, under names of mixed patterns, cases and scripts in shuffled order, so that sorting
// and numbering do real work. Past the first `distinct` files the rest are hard links to them, so
// a folder of 200,000 is made in seconds; a linked name shares its source's capture time.
// Usage: node generate.mjs <folder> <count>
import { linkSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const media = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../tests/fixtures/media');
const photo = readFileSync(path.join(media, 'photo.jpg'));
const plain = readFileSync(path.join(media, 'plain.jpg'));
const clip = readFileSync(path.join(media, 'clip.mp4'));

// The fixture's capture time; every copy gets another of the same length in its place.
const stamp = Buffer.from('2024:05:01 08:30:00');
const stampAt = photo.indexOf(stamp);
if (stampAt < 0) throw new Error('photo.jpg holds no capture time to vary');

const patterns = [
  (n) => `IMG_${n}.JPG`,
  (n) => `img_${n}.jpg`,
  (n) => `DSC${String(n).padStart(5, '0')}.JPG`,
  (n) => `Urlaub ${n}.jpeg`,
  (n) => `été-${n}.jpg`,
  (n) => `照片${n}.jpg`,
  (n) => `photo (${n}).jpg`,
  (n) => `PXL_2024${String(n).padStart(6, '0')}.jpg`,
];

const pad = (value) => String(value).padStart(2, '0');

function captureTime(i) {
  const burst = Math.floor(i / 3); // three shots a second
  const base = Date.UTC(2023, 0, 1) + burst * 37_000;
  const d = new Date(base);
  return `${d.getUTCFullYear()}:${pad(d.getUTCMonth() + 1)}:${pad(d.getUTCDate())} ${pad(d.getUTCHours())}:${pad(
    d.getUTCMinutes(),
  )}:${pad(d.getUTCSeconds())}`;
}

// A fixed shuffle, so every run of the bench sees the same folder.
function shuffled(count) {
  const order = Array.from({ length: count }, (_, i) => i);
  let seed = 12345;
  for (let i = count - 1; i > 0; i--) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const j = seed % (i + 1);
    [order[i], order[j]] = [order[j], order[i]];
  }
  return order;
}

export function generate(folder, count, distinct = 20000) {
  mkdirSync(folder, { recursive: true });
  const order = shuffled(count);
  const written = [];
  for (let k = 0; k < count; k++) {
    const i = order[k];
    const name = patterns[k % patterns.length](i + 1);
    if (k >= distinct) {
      const source = written[k % distinct];
      const linked = source.endsWith('.MP4') ? name.replace(/\.[^.]+$/, '.MP4') : name;
      linkSync(path.join(folder, source), path.join(folder, linked));
      continue;
    }
    let bytes;
    if (i % 40 === 7) bytes = plain;
    else if (i % 40 === 19) bytes = clip;
    else {
      bytes = Buffer.from(photo);
      bytes.write(captureTime(i), stampAt, 'latin1');
    }
    const file = i % 40 === 19 ? name.replace(/\.[^.]+$/, '.MP4') : name;
    writeFileSync(path.join(folder, file), bytes);
    written.push(file);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, count] = process.argv.slice(2);
  if (!folder || !(Number(count) > 0)) throw new Error('usage: node generate.mjs <folder> <count>');
  generate(folder, Number(count));
}
