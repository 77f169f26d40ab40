// Drives the real window through WebKitWebDriver on generated folders and measures what the user
// waits for, each time beside its yardstick measured in the same run:
//   opening: the click on Open Folder to the rows painted, against the back end alone
//     (velmora-call listing the same folder, run in turn with each opening), split into back end,
//     trip, parse, engine, render and paint;
//   keystroke: keydown in the rule input to the second frame after the visible names changed,
//     against the window's paint floor (two animation frames on the quiet page, measured just
//     before it); the first key after an opening, three keys after it, and a key that changes
//     no name;
//   memory: the web process's RSS empty, listed, and after three reopens of the same folder;
//   wheel: 80 notches a second over 2,000 rows, the tallest band of the table left blank in any
//     sampled frame.
// Reports only; a missed target is printed, not failed.
// Usage (through run.sh): node bench.mjs <work-folder>
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { availableParallelism } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDriver } from '../../tests/window/harness.mjs';
import { generate } from './generate.mjs';
import * as page from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const { By, Key } = createRequire(path.join(here, '../../tests/window/package.json'))('selenium-webdriver');

const work = process.argv[2];
const caller = process.env.VELMORA_CALL;
if (!work || !caller) throw new Error('usage: VELMORA_CALL=<velmora-call> node bench.mjs <work-folder>');
const sizes = (process.env.SIZES ?? '100,10000,50000,200000').split(',').map(Number);
const runs = Number(process.env.RUNS ?? 5);
// The largest folders take seconds an opening; fewer pairs keep the run within minutes.
const runsFor = (size) => (size >= 200000 ? Math.min(runs, 3) : runs);
const wheelRows = 2000;
const wheelNotches = 160; // two seconds at 80 a second
const limitMs = 180000;
const base = '{YYYY}{MM}{DD} {hh}.{mm}.{ss}';
const laterKeys = ['a', 'b', 'c'];

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The resident memory of the web view's processes below this one, in bytes; the largest is the
// page's (a spare process may be waiting beside it).
function webProcessRss() {
  const parents = new Map();
  const names = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      names.set(entry, stat.slice(stat.indexOf('(') + 1, close));
      parents.set(entry, stat.slice(close + 2).split(' ')[1]);
    } catch {
      // the process has ended
    }
  }
  const mine = (pid) => {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parents.get(p)) if (p === String(process.pid)) return true;
    return false;
  };
  let largest = 0;
  for (const [pid, name] of names) {
    if (!name.startsWith('WebKitWebProces') || !mine(pid)) continue;
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      largest = Math.max(largest, Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0) * 1024);
    } catch {
      // the process has ended
    }
  }
  return largest;
}

// The back end alone: the listing as velmora-call runs it, its answer written to nowhere.
function backEnd(folder) {
  const start = process.hrtime.bigint();
  const run = spawnSync(caller, ['get_files_from_dir', JSON.stringify({ dirPath: folder })], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  if (run.status !== 0) throw new Error(`velmora-call failed: ${run.stderr}`);
  return elapsed;
}

async function openFolderButton(session) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    const found = await session.findElements(By.xpath("//button[normalize-space()='Open Folder']"));
    if (found.length) return found[0];
    await delay(100);
  }
  throw new Error('the page shows no "Open Folder" button');
}

async function freshPage(session) {
  await session.executeScript('localStorage.setItem("INPUT_HISTORY", JSON.stringify([arguments[0]]))', base);
  await session.navigate().refresh();
  await session.wait(async () => (await session.executeScript('return document.readyState')) === 'complete', 15000);
  await openFolderButton(session);
  if (!(await session.executeScript(page.install))) throw new Error('the message handler took no wrapper');
  // The start's own frames are drawn by then, as they are before a person can click.
  await session.executeAsyncScript(page.settle, 1000);
}

// One opening through the real button; the test build's VELMORA_TEST_FOLDER answers the dialog.
async function opening(session) {
  const button = await openFolderButton(session);
  await session.executeScript(page.armListing, limitMs);
  await button.click();
  const result = await session.executeAsyncScript(page.collect);
  if (result.error) throw new Error(`${result.error} (no VELMORA_TEST_FOLDER in this build?)`);
  return result;
}

async function ruleInput(session, expected) {
  const input = await session.findElement(By.css('input[aria-label="rule"]'));
  await input.click();
  await input.sendKeys(Key.END);
  const value = await input.getAttribute('value');
  if (value !== expected) throw new Error(`the rule input holds ${JSON.stringify(value)}, not ${JSON.stringify(expected)}`);
  await session.executeAsyncScript(page.settle, 300);
  return input;
}

async function keystroke(session, expected, key, arm) {
  const input = await ruleInput(session, expected);
  const floor = await session.executeAsyncScript(page.twoFrames);
  if (!(await session.executeScript(arm, limitMs))) throw new Error('no names in view to watch');
  await input.sendKeys(key);
  const result = await session.executeAsyncScript(page.collect);
  if (result.error) throw new Error(result.error);
  return { time: result.painted - result.keyAt, floor };
}

// The naming engine alone, in this page: the front end's Listing bundled from ui/src and
// timed on the folder's records. Null when it cannot be bundled (the bench still measures the window).
function engineBundle() {
  const entry = path.join(work, 'engine-entry.ts');
  const out = path.join(work, 'engine.js');
  writeFileSync(
    entry,
    `import { Listing } from ${JSON.stringify(path.join(root, 'ui/src/features/naming/listing'))};\n` +
      'Object.assign(window, { __engine: { Listing } });\n',
  );
  try {
    execFileSync(
      path.join(root, 'ui/node_modules/.bin/esbuild'),
      [entry, '--bundle', '--format=iife', '--target=safari16', `--outfile=${out}`, '--log-level=error'],
      { env: { ...process.env, NODE_PATH: path.join(root, 'ui/node_modules') }, stdio: ['ignore', 'ignore', 'inherit'] },
    );
    return readFileSync(out, 'utf8');
  } catch {
    return null;
  }
}

const engineScript = `
  const done = arguments[arguments.length - 1];
  const [folder, runs, rule, drawn] = arguments;
  window.__VELMORA_IPC__.invoke('get_files_from_dir', { dirPath: folder }).then((records) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const copy = records.map((record) => ({ ...record }));
      const start = performance.now();
      // What an opening asks of it: a listing, its first naming, and the rows the table draws.
      const rows = new window.__engine.Listing(copy).name(false, rule, (key) => key);
      for (let row = 0; row < Math.min(drawn, rows.length); row++) rows.at(row);
      times.push(performance.now() - start);
    }
    done(times);
  }, (error) => done({ error: String(error) }));
`;

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  return { median, min: sorted[0], max: sorted.at(-1) };
}

// Scrolls 2,000 rows with the real mouse wheel (X test events through xdotool) while the page
// samples every frame.
async function wheel(session, folder) {
  await freshPage(session);
  await opening(session);
  await session.executeAsyncScript(page.settle, 500);
  const at = await session.executeScript(page.armBlankBands);
  const win = execFileSync('xdotool', ['search', '--name', '^Velmora$'], { encoding: 'utf8' }).trim().split('\n')[0];
  const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', win], { encoding: 'utf8' });
  const x = Number(/X=(\d+)/.exec(geometry)[1]) + Math.round(at.x);
  const y = Number(/Y=(\d+)/.exec(geometry)[1]) + Math.round(at.y);
  execFileSync('xdotool', ['mousemove', String(x), String(y)]);
  await delay(200);
  execFileSync('xdotool', ['click', '--repeat', String(wheelNotches), '--delay', '12', '5']);
  await session.executeAsyncScript(page.settle, 300);
  return session.executeScript(page.stopBlankBands);
}

async function measure(size, engine) {
  const folder = path.join(work, `files-${size}`);
  if (!existsSync(folder)) generate(folder, size);
  const driver = await startDriver({ VELMORA_TEST_FOLDER: folder });
  const samples = {};
  const add = (name, value) => (samples[name] ??= []).push(value);
  try {
    const session = await driver.session();
    await session.manage().setTimeouts({ script: limitMs + 10000 });
    // Memory first, while the web process has held no listing: empty, listed, and after three
    // more openings of the same folder.
    await freshPage(session);
    await session.executeAsyncScript(page.settle, 1500);
    const empty = webProcessRss();
    await opening(session);
    await session.executeAsyncScript(page.settle, 1500);
    const listed = webProcessRss();
    for (let i = 0; i < 3; i++) {
      await opening(session);
      await session.executeAsyncScript(page.settle, 500);
    }
    await session.executeAsyncScript(page.settle, 1500);
    const reopened = webProcessRss();
    add('memory: empty', empty);
    add('memory: listed', listed);
    add('memory: after three reopens', reopened);

    for (let run = 0; run < runsFor(size); run++) {
      // The back end and the window in turn, so that both see the same machine.
      const alone = backEnd(folder);
      await freshPage(session);
      const opened = await opening(session);
      const total = opened.painted - opened.clickAt;
      const answered = opened.answer.at - opened.answer.sent;
      const parseEnd = opened.parse?.end ?? opened.answer.at;
      add('back end alone', alone);
      add('open', total);
      add('open / back end', total / alone);
      add('open: click to request', opened.answer.sent - opened.clickAt);
      if (opened.dialog) {
        // The folder dialog answers at once in the test build: its round trip is the bridge's share.
        add('open: click to request: click to the dialog call', opened.dialog.sent - opened.clickAt);
        add("open: click to request: the dialog call's round trip", opened.dialog.at - opened.dialog.sent);
      }
      add('open: request to answer', answered);
      add('open: trip (request to answer less the back end alone)', answered - alone);
      add('open: parse', opened.parse ? opened.parse.end - opened.parse.start : 0);
      add('open: answer to rows in the DOM (engine + render)', opened.seen - parseEnd);
      add('open: rows in the DOM to painted (2 frames)', opened.painted - opened.seen);
      add('rows drawn (count)', opened.domRows);

      await session.executeAsyncScript(page.settle, 500);
      const key = await keystroke(session, base, 'x', page.armKeystroke);
      add('floor (2 frames, quiet page)', key.floor);
      add('key', key.time);
      add('key / floor', key.time / key.floor);
      const quiet = await keystroke(session, `${base}x`, ' ', page.armQuietKeystroke);
      add('key, no name changes', quiet.time);
      add('key, no name changes / floor', quiet.time / quiet.floor);
      // The first key after an opening runs code the page has not run yet; the keys after it
      // show what each further letter of a rule costs.
      let typed = `${base}x `;
      for (const letter of laterKeys) {
        const later = await keystroke(session, typed, letter, page.armKeystroke);
        add('key, later keys', later.time);
        add('key, later keys / floor', later.time / later.floor);
        typed += letter;
      }
      process.stderr.write(`  ${size} files: run ${run + 1}/${runsFor(size)}\n`);
    }

    if (engine) {
      await session.executeScript(engine);
      const times = await session.executeAsyncScript(engineScript, folder, runsFor(size), base, samples['rows drawn (count)']?.at(-1) ?? 49);
      if (!times.error) samples['engine alone (new listing, its naming and the drawn rows)'] = times;
    }
    await session.quit();
  } finally {
    await driver.stop();
  }
  return samples;
}

async function measureWheel() {
  const folder = path.join(work, `files-${wheelRows}`);
  if (!existsSync(folder)) generate(folder, wheelRows);
  const driver = await startDriver({ VELMORA_TEST_FOLDER: folder });
  const bands = [];
  try {
    const session = await driver.session();
    await session.manage().setTimeouts({ script: limitMs + 10000 });
    for (let run = 0; run < runs; run++) bands.push(await wheel(session, folder));
    await session.quit();
  } finally {
    await driver.stop();
  }
  return bands;
}

const targets = {
  10000: { 'open / back end': 2, 'key / floor': 2, 'key, later keys / floor': 2 },
  50000: { 'open / back end': 2, 'key / floor': 4, 'key, later keys / floor': 4 },
  200000: { 'open / back end': 2.5 },
  100: { 'key / floor': 1.5, 'key, later keys / floor': 1.5 },
};
const everySize = { 'key, no name changes / floor': 1.3 };

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const loadBefore = load();
const engine = engineBundle();
const results = [];
for (const size of sizes) {
  process.stderr.write(`${size} files\n`);
  results.push([size, await measure(size, engine)]);
  // Kept as they come, so that a run stopped early still shows its finished sizes.
  writeFileSync(path.join(work, 'results.json'), JSON.stringify(results));
}
process.stderr.write(`wheel over ${wheelRows} rows\n`);
const bands = await measureWheel();

const format = (name, value) => {
  if (name.startsWith('memory')) return `${(value / 1048576).toFixed(0)} MB`;
  if (name.includes(' / ')) return `${value.toFixed(2)}x`;
  if (name.endsWith('(count)')) return String(value);
  return `${value.toFixed(1)} ms`;
};

const rows = [];
for (const [size, samples] of results) {
  for (const [name, values] of Object.entries(samples)) {
    const s = stats(values);
    const target = targets[size]?.[name] ?? everySize[name];
    const verdict = target === undefined ? '' : `<= ${target}x: ${s.median <= target ? 'met' : 'MISSED'}`;
    const range = values.length > 1 ? `${format(name, s.min)} - ${format(name, s.max)}` : '';
    rows.push([String(size), name, format(name, s.median), range, verdict]);
  }
  const memory = Object.fromEntries(['empty', 'listed', 'after three reopens'].map((k) => [k, samples[`memory: ${k}`][0]]));
  const perFile = (memory.listed - memory.empty) / size;
  rows.push([String(size), 'memory: per listed file', `${(perFile / 1024).toFixed(1)} KB`, '', size === 10000 ? `<= 3 KB: ${perFile <= 3072 ? 'met' : 'MISSED'}` : '']);
  const growth = memory['after three reopens'] / memory.listed - 1;
  rows.push([String(size), 'memory: reopens / listed', `${(100 * growth).toFixed(0)} %`, '', `<= 10 %: ${growth <= 0.1 ? 'met' : 'MISSED'}`]);
}
const bandRows = bands.map((band) => (band.rowHeight ? band.tallest / band.rowHeight : 0));
const band = stats(bandRows);
const tallest = Math.max(...bandRows);
rows.push([
  String(wheelRows),
  `wheel, 80 notches/s: tallest blank band (rows; ${bands.map((b) => b.tallest.toFixed(0)).join(', ')} px)`,
  tallest.toFixed(1),
  `median ${band.median.toFixed(1)}`,
  `<= 1 row: ${tallest <= 1 ? 'met' : 'MISSED'}`,
]);
rows.push([
  String(wheelRows),
  'wheel: frames sampled, px scrolled (per run)',
  bands.map((b) => `${b.frames}/${Math.round(b.scrolled)}`).join(' '),
  '',
  '',
]);

const header = ['files', 'measure', 'median', 'range', 'target'];
const widths = header.map((cell, i) => Math.max(cell.length, ...rows.map((row) => row[i].length)));
const line = (cells) =>
  cells
    .map((cell, i) => (i === 2 || i === 3 ? cell.padStart(widths[i]) : cell.padEnd(widths[i])))
    .join('  ')
    .trimEnd();
console.log(`${runs} pairs a size (${runsFor(200000)} at 200,000); window 1000 x 640; Xvfb`);
console.log(`load average before ${loadBefore}, after ${load()} (${availableParallelism()} processors)`);
console.log('ratios are medians of per-pair ratios: each opening over the back end alone run just before it,');
console.log('each keystroke over the two-frame floor measured just before it\n');
console.log(line(header));
console.log(line(widths.map((width) => '-'.repeat(width))));
for (const row of rows) console.log(line(row));
if (!engine) console.log('\n(the naming engine could not be bundled for its own timing)');
