// Drives the real window through WebKitWebDriver on generated folders and prints medians and
// ranges of: (a) the listing's answer reaching the page to its rows painted, (b) one keystroke in
// the rule input to the new names painted, with a plain rule and with one holding a stray "{",
// (c) the page's memory. Reports only; a missed target is printed, not failed.
// Usage (through run.sh): node bench.mjs <work-folder>
import { execFileSync } from 'node:child_process';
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
if (!work) throw new Error('usage: node bench.mjs <work-folder>');
const sizes = (process.env.SIZES ?? '1000,10000,50000').split(',').map(Number);
const runs = Number(process.env.RUNS ?? 5);
const limitMs = 120000;

const rules = [
  { name: 'plain', base: '{YYYY}{MM}{DD} {hh}.{mm}.{ss}', key: 'x' },
  { name: 'stray {', base: '{YYYY}{MM}{DD} {h', key: 'h' },
];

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
      const kb = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
      largest = Math.max(largest, kb * 1024);
    } catch {
      // the process has ended
    }
  }
  return largest;
}

async function openFolderButton(session) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    const found = await session.findElements(By.xpath("//button[normalize-space()='Open Folder']"));
    if (found.length) return found[0];
    await delay(100);
  }
  const main = await session.executeScript("return document.querySelector('main')?.outerHTML.slice(0, 200)");
  throw new Error(`the page shows no "Open Folder" button (the window is not built yet?): ${main}`);
}

// A fresh page whose rule in force is rule.base, listing the folder through the real button.
async function listing(session, rule) {
  await session.executeScript('localStorage.setItem("INPUT_HISTORY", JSON.stringify([arguments[0]]))', rule.base);
  await session.navigate().refresh();
  await session.wait(async () => (await session.executeScript('return document.readyState')) === 'complete', 15000);
  const button = await openFolderButton(session);
  if (!(await session.executeScript(page.install)))
    throw new Error('cannot stamp the answers: the message handler took no wrapper');
  // The start's own frames are drawn by then, as they are before a person can click.
  await session.executeAsyncScript(page.settle, 1000);
  await session.executeScript(page.armListing, limitMs);
  await button.click();
  const result = await session.executeAsyncScript(page.collect);
  if (result.error) {
    const dialog = result.answers?.some((answer) => answer.cmd.startsWith('plugin:dialog'));
    throw new Error(
      `${result.error}${dialog ? '' : ' (the folder dialog never answered: no VELMORA_TEST_FOLDER in this build?)'}`,
    );
  }
  return result;
}

// Puts the caret at the end of the rule input, which must hold `base`.
async function ruleInput(session, base) {
  const input = await session.findElement(By.css('input[aria-label="rule"]'));
  await input.click();
  await input.sendKeys(Key.END);
  const value = await input.getAttribute('value');
  if (value !== base) throw new Error(`the rule input holds ${JSON.stringify(value)}, not ${JSON.stringify(base)}`);
  await session.executeAsyncScript(page.settle, 300);
  return input;
}

async function keystroke(session, rule) {
  const input = await ruleInput(session, rule.base);
  await session.executeScript(page.armKeystroke, limitMs);
  await input.sendKeys(rule.key);
  const result = await session.executeAsyncScript(page.collect);
  if (result.error) throw new Error(result.error);
  return result;
}

async function quietKeystroke(session, base) {
  const input = await ruleInput(session, base);
  await session.executeScript(page.armQuietKeystroke);
  await input.sendKeys(' ');
  return session.executeAsyncScript(page.collect);
}

// The naming engine alone, in this page: the build of the front end's buildFileList, timed on
// the folder's records. Null when it cannot be bundled (the bench still measures the window).
function engineBundle() {
  const entry = path.join(work, 'engine-entry.ts');
  const out = path.join(work, 'engine.js');
  writeFileSync(
    entry,
    `import { buildFileList } from ${JSON.stringify(path.join(root, 'ui/src/features/naming/build-file-list'))};\n` +
      'Object.assign(window, { __engine: { buildFileList } });\n',
  );
  try {
    execFileSync(
      path.join(root, 'ui/node_modules/.bin/esbuild'),
      [entry, '--bundle', '--format=iife', '--target=safari16', `--outfile=${out}`, '--log-level=error'],
      {
        env: { ...process.env, NODE_PATH: path.join(root, 'ui/node_modules') },
        stdio: ['ignore', 'ignore', 'inherit'],
      },
    );
    return readFileSync(out, 'utf8');
  } catch {
    return null;
  }
}

const engineScript = `
  const done = arguments[arguments.length - 1];
  const [folder, runs, rules] = arguments;
  window.__VELMORA_IPC__.invoke('get_files_from_dir', { dirPath: folder }).then((records) => {
    const build = window.__engine.buildFileList;
    const t = (key) => key;
    const times = {};
    const time = (name, run) => {
      for (let i = 0; i < runs; i++) {
        const start = performance.now();
        run(i);
        (times[name] ??= []).push(performance.now() - start);
      }
    };
    // A new listing brings new records in the back end's order.
    time('engine: new listing', () => build(records.map((record) => ({ ...record })), false, rules[0].base, t));
    build(records, false, rules[0].base, t);
    for (const rule of rules)
      time('engine: key ' + rule.name, (i) => build(records, false, rule.base + rule.key.repeat(i + 1), t));
    done(times);
  }, (error) => done({ error: String(error) }));
`;

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  return { median, min: sorted[0], max: sorted.at(-1) };
}

const ms = (value) => value.toFixed(1);
const mb = (value) => (value / 1048576).toFixed(0);

async function measure(size, engine) {
  const folder = path.join(work, `files-${size}`);
  if (!existsSync(folder)) generate(folder, size);
  const driver = await startDriver({ VELMORA_TEST_FOLDER: folder });
  const samples = {};
  const add = (name, value) => (samples[name] ??= []).push(value);
  try {
    const session = await driver.session();
    await session.manage().setTimeouts({ script: limitMs + 10000 });
    for (let run = 0; run < runs; run++) {
      for (const rule of rules) {
        const listed = await listing(session, rule);
        const parsed = listed.parse?.end ?? listed.answer.at;
        add('a', listed.painted - listed.answer.at);
        add('a: back end (request to answer)', listed.answer.at - listed.answer.sent);
        add('a: JSON parse of the answer', parsed - listed.answer.at);
        add('a: parsed to rows in the DOM', listed.seen - parsed);
        add('a: rows in the DOM to laid out', listed.laidOut - listed.seen);
        add('a: laid out to painted (2 frames)', listed.painted - listed.laidOut);
        add('a: rows drawn (count)', listed.domRows);

        const typed = await keystroke(session, rule);
        const inputAt = typed.inputAt ?? typed.keyAt;
        add(`b ${rule.name}`, typed.painted - typed.keyAt);
        add(`b ${rule.name}: key to input event`, inputAt - typed.keyAt);
        add(`b ${rule.name}: input to names in the DOM`, typed.seen - inputAt);
        add(`b ${rule.name}: names in the DOM to laid out`, typed.laidOut - typed.seen);
        add(`b ${rule.name}: laid out to painted (2 frames)`, typed.painted - typed.laidOut);

        const heap = await session.executeScript(page.memory);
        if (heap) add('c JS heap', heap.used);
        add('c web process RSS', webProcessRss());
      }
      // A blank after the rule changes no name: the keystroke's cost besides the engine.
      const last = rules[rules.length - 1];
      const quiet = await quietKeystroke(session, last.base + last.key);
      add('b blank (no new names): key to painted', quiet.painted - quiet.keyAt);
      await session.executeAsyncScript(page.settle, 300);
      add('two frames on the quiet page', await session.executeAsyncScript(page.twoFrames));
      process.stderr.write(`  ${size} files: run ${run + 1}/${runs}\n`);
    }
    if (engine) {
      await session.executeScript(engine);
      const times = await session.executeAsyncScript(engineScript, folder, runs, rules);
      if (!times.error) for (const [name, values] of Object.entries(times)) samples[name] = values;
    }
    await session.quit();
  } finally {
    await driver.stop();
  }
  return samples;
}

const labels = {
  a: '(a) listing answer to rows painted',
  'b plain': '(b) keystroke to new names painted, plain rule',
  'b stray {': '(b) keystroke to new names painted, stray "{"',
  'c JS heap': '(c) JS heap (performance.memory)',
  'c web process RSS': '(c) web process RSS',
};
// Targets in ms by size and measurement; the others are reported without one.
const targets = {
  10000: { a: 300, 'b plain': 50, 'b stray {': 50 },
  50000: { 'b plain': 150, 'b stray {': 150 },
};

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const loadBefore = load();
const engine = engineBundle();
const results = [];
for (const size of sizes) {
  process.stderr.write(`${size} files\n`);
  results.push([size, await measure(size, engine)]);
}

function table(title, names, withTarget) {
  const rows = [];
  for (const [size, samples] of results) {
    for (const name of names(samples)) {
      const values = samples[name];
      if (!values) continue;
      const s = stats(values);
      const isMemory = name.startsWith('c ');
      const isCount = name.endsWith('(count)');
      const format = isMemory ? mb : isCount ? String : ms;
      const unit = isMemory ? ' MB' : isCount ? '' : ' ms';
      const target = targets[size]?.[name];
      const verdict =
        target === undefined ? '' : s.median <= target ? `<= ${target} ms: met` : `<= ${target} ms: MISSED`;
      const row = [String(size), labels[name] ?? name, format(s.median) + unit, `${format(s.min)} - ${format(s.max)}`];
      rows.push(withTarget ? [...row, verdict] : row);
    }
  }
  const header = ['files', title, 'median', 'range'].concat(withTarget ? ['target'] : []);
  const widths = header.map((cell, i) => Math.max(cell.length, ...rows.map((row) => row[i].length)));
  const line = (cells) =>
    cells
      .map((cell, i) => (i === 2 || i === 3 ? cell.padStart(widths[i]) : cell.padEnd(widths[i])))
      .join('  ')
      .trimEnd();
  console.log(line(header));
  console.log(line(widths.map((width) => '-'.repeat(width))));
  for (const row of rows) console.log(line(row));
  console.log('');
}

console.log(`${runs} runs; ${rules.length} page loads a run, each one listing and one keystroke; window 1000 x 640`);
console.log(`load average before ${loadBefore}, after ${load()} (${availableParallelism()} processors)\n`);
table('measure', (samples) => Object.keys(labels).filter((name) => name in samples), true);
table('where the time goes', (samples) => Object.keys(samples).filter((name) => !(name in labels)), false);
if (!engine) console.log('(the naming engine could not be bundled for its own timing)');
