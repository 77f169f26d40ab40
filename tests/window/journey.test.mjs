// A user's journey through the real page and the real back end, files on disk: open a folder,
// edit the rule, rename, look at a file, and the faults on the way. The native chooser and the
// message box are stood in for by the test build's switches; drags come from a real drag source.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { By, Key } from 'selenium-webdriver';
import { invoke, startDragSource, startDriver } from './harness.mjs';

const media = fileURLToPath(new URL('../fixtures/media/', import.meta.url));
const shots = path.join(tmpdir(), 'velmora-shots');
const WAIT = 5000;

const DEFAULT_RULE = '{YYYY}{MM}{DD} {hh}.{mm}.{ss}';
const RULE = '{Make} {Camera}';
const GREY_500 = 'rgb(113, 113, 122)';

// Two photos with the same capture time (photo.jpg: Canon EOS R5, 2024:05:01 08:30:00), a
// video and a text file. Letter case is a lesser difference: alps sorts before Beach.
function makeFixtures(root, name = 'trip') {
  const folder = path.join(root, name);
  mkdirSync(folder);
  copyFileSync(path.join(media, 'photo.jpg'), path.join(folder, 'Beach.jpg'));
  copyFileSync(path.join(media, 'photo.jpg'), path.join(folder, 'alps.jpg'));
  copyFileSync(path.join(media, 'clip.mp4'), path.join(folder, 'clip.mp4'));
  writeFileSync(path.join(folder, 'notes.txt'), 'packing list\n');
  return folder;
}

// File name to sha256 of its contents, for every file of the folder.
function snapshot(folder) {
  const sums = {};
  for (const name of readdirSync(folder).sort())
    sums[name] = createHash('sha256')
      .update(readFileSync(path.join(folder, name)))
      .digest('hex');
  return sums;
}

function messageLog(file) {
  return existsSync(file)
    ? readFileSync(file, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((line) => JSON.parse(line))
    : [];
}

async function screenshot(session, name) {
  // A page that has just changed may not have been painted yet.
  await session.executeAsyncScript(
    'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
  );
  mkdirSync(shots, { recursive: true });
  writeFileSync(path.join(shots, `${name}.png`), await session.takeScreenshot(), 'base64');
}

// The rows the table draws, in order: the key, both names, whether the new name is drawn grey,
// the status icon and the selection.
function rows(session) {
  return session.executeScript(`
    const inner = (element) => {
      while (element.children.length === 1) element = element.children[0];
      return element;
    };
    const grid = document.querySelector('[role="grid"][aria-label="table"]');
    if (!grid) return null;
    return [...grid.querySelectorAll('tbody tr[role="row"]')].map((row) => {
      const cells = [...row.querySelectorAll('td')];
      return {
        key: row.dataset.key,
        filename: cells[0]?.textContent,
        newFilename: cells[1]?.textContent,
        greyed: cells[1] ? getComputedStyle(inner(cells[1])).color === '${GREY_500}' : null,
        status: row.querySelector('svg[data-status]')?.dataset.status ?? null,
        selected: row.getAttribute('aria-selected') === 'true',
      };
    });`);
}

async function waitForRows(session, check, message) {
  let last;
  try {
    await session.wait(async () => {
      last = await rows(session);
      return last !== null && check(last);
    }, WAIT);
  } catch {
    assert.fail(`${message}; the table shows ${JSON.stringify(last, null, 1)}`);
  }
  return last;
}

const names = (list) => list.map((row) => [row.filename, row.newFilename]);

// Read in the page, so an element that goes meanwhile is no stale handle.
const count = (session, selector) =>
  session.executeScript('return document.querySelectorAll(arguments[0]).length', selector);
const textOf = (session, selector) =>
  session.executeScript('return document.querySelector(arguments[0])?.textContent ?? null', selector);

async function clickButton(session, text) {
  await session.findElement(By.xpath(`//button[contains(normalize-space(.), ${JSON.stringify(text)})]`)).click();
}

// A click on the row's name, as a user makes it (the driver does not click a row element itself).
async function clickRow(session, key) {
  const cell = await session.executeScript(
    `const row = [...document.querySelectorAll('tbody tr[role="row"]')].find((row) => row.dataset.key === arguments[0]);
     return row?.querySelector('td');`,
    key,
  );
  assert.ok(cell, `no row for ${key}`);
  await cell.click();
}

async function typeRule(session, rule) {
  const input = await session.findElement(By.css('input[aria-label="rule"]'));
  await input.click();
  // One call each: the driver drops what follows a chord in the same call.
  await input.sendKeys(Key.chord(Key.CONTROL, 'a'));
  await input.sendKeys(Key.BACK_SPACE);
  await input.sendKeys(rule);
}

// Every notice shown from now on, kept even after it has closed itself.
async function watchNotices(session) {
  await session.executeScript(`
    window.__notices = [];
    new MutationObserver(() => {
      for (const toast of document.querySelectorAll('.Toastify__toast')) {
        if (!toast.__seen) {
          toast.__seen = true;
          window.__notices.push(toast.textContent);
        }
      }
    }).observe(document.body, { childList: true, subtree: true, characterData: true });`);
}

const notices = (session) => session.executeScript('return window.__notices');

// Calls posted earlier are answered first, and the page acts on an answer as it arrives: after
// two round trips, whatever the page asked of the back end in between has been answered too.
async function settle(session) {
  for (let i = 0; i < 2; i += 1) assert.equal((await invoke(session, 'plugin:app|version', {})).ok, true);
}

// The element that draws the text of a row's first cell.
function nameCellStyle(session) {
  return session.executeScript(`
    let cell = document.querySelector('tbody tr[role="row"] td');
    while (cell && cell.children.length === 1) cell = cell.children[0];
    if (!cell) return null;
    const style = getComputedStyle(cell);
    return { fontSize: style.fontSize, lineHeight: style.lineHeight, innerWidth };
  `);
}

async function resize(session, width, height) {
  await session.manage().window().setRect({ width, height });
  await session.wait(
    async () => (await session.executeScript('return [innerWidth, innerHeight]')).join() === `${width},${height}`,
    WAIT,
    `the window did not become ${width} x ${height}`,
  );
}

describe('open, edit the rule, rename', () => {
  let root;
  let folder;
  let log;
  let driver;
  let session;

  before(async () => {
    root = mkdtempSync(path.join(tmpdir(), 'velmora-journey-'));
    folder = makeFixtures(root);
    log = path.join(root, 'messages.jsonl');
    driver = await startDriver({ VELMORA_TEST_FOLDER: folder, VELMORA_TEST_MESSAGE_LOG: log });
    session = await driver.session();
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
    rmSync(root, { recursive: true, force: true });
  });

  it('starts on an empty profile with the drop zone and Open Folder alone', async () => {
    const zone = await session.wait(
      async () => (await session.findElements(By.css('[data-drop-zone]')))[0],
      WAIT,
      'no drop zone',
    );
    assert.equal(await zone.getText(), 'Drop Files');
    assert.equal(await zone.getAttribute('data-dragging'), 'false');
    assert.equal(await rows(session), null);
    assert.equal(await session.findElement(By.css('input[aria-label="rule"]')).isDisplayed(), false);
    assert.equal(
      await session.executeScript("return localStorage.getItem('INPUT_HISTORY')"),
      JSON.stringify([DEFAULT_RULE]),
    );
    await screenshot(session, 'empty');
  });

  it('opens the chosen folder: sorted rows with the proposed names of the default rule', async () => {
    await clickButton(session, 'Open Folder');
    const shown = await waitForRows(session, (list) => list.length === 4, 'the folder was not listed');
    assert.deepEqual(
      shown.map((row) => row.key),
      ['alps.jpg', 'Beach.jpg', 'clip.mp4', 'notes.txt'].map((name) => path.join(folder, name)),
    );
    // Same capture time, so numbered in table order.
    assert.deepEqual(names(shown).slice(0, 2), [
      ['alps.jpg', '20240501 08.30.00_1.jpg'],
      ['Beach.jpg', '20240501 08.30.00_2.jpg'],
    ]);
    assert.deepEqual(
      shown.map((row) => row.status),
      ['success', 'success', 'warning', 'error'],
    );
    assert.equal(await session.findElement(By.css('input[aria-label="rule"]')).getAttribute('value'), DEFAULT_RULE);
  });

  it('draws the name cells in 13 px under 1280 px', async () => {
    const style = await nameCellStyle(session);
    assert.equal(style.innerWidth, 1000);
    assert.equal(style.fontSize, '13px');
  });

  it('renders every row anew as the rule is typed', async () => {
    await typeRule(session, RULE);
    await waitForRows(
      session,
      (list) =>
        list.every(
          (row, i) =>
            row.newFilename ===
            ['Canon Canon EOS R5_1.jpg', 'Canon Canon EOS R5_2.jpg', 'Make Camera.mp4', 'Make Camera.txt'][i],
        ),
      'the names did not follow the rule',
    );
  });

  it('renames on disk with the same contents, notifies, and lists the files again greyed', async () => {
    const before = snapshot(folder);
    const shown = await rows(session);
    await watchNotices(session);
    await clickButton(session, 'Rename');
    await session.wait(
      async () => (await notices(session)).some((text) => text.includes('Rename Success!')),
      WAIT,
      'no success notice',
    );

    const renamed = Object.fromEntries(shown.map((row) => [row.newFilename, before[row.filename]]));
    assert.deepEqual(snapshot(folder), renamed);

    const reloaded = await waitForRows(
      session,
      (list) => list.length === 4 && list.every((row) => row.filename === row.newFilename),
      'the table was not listed again under the new names',
    );
    assert.deepEqual(
      reloaded.map((row) => row.key),
      ['Canon Canon EOS R5_1.jpg', 'Canon Canon EOS R5_2.jpg', 'Make Camera.mp4', 'Make Camera.txt'].map((name) =>
        path.join(folder, name),
      ),
    );
    assert.deepEqual(
      reloaded.map((row) => row.greyed),
      [true, true, true, true],
    );
    assert.deepEqual(messageLog(log), []);
    assert.equal(
      await session.executeScript("return localStorage.getItem('INPUT_HISTORY')"),
      JSON.stringify([RULE, DEFAULT_RULE]),
    );
  });

  it('keeps the rule in force after a restart', async () => {
    await session.quit();
    session = await driver.session();
    await session.wait(async () => (await count(session, '[data-drop-zone]')) > 0, WAIT, 'no drop zone');
    assert.equal(await session.findElement(By.css('input[aria-label="rule"]')).getAttribute('value'), RULE);
    await clickButton(session, 'Open Folder');
    // Under the same rule every name is already what it proposes.
    const shown = await waitForRows(session, (list) => list.length === 4, 'the folder was not listed');
    assert.deepEqual(
      shown.map((row) => row.newFilename === row.filename && row.greyed),
      [true, true, true, true],
    );
  });

  it('shows the selected photo in the panel, and the file icon for a video', async () => {
    const photo = path.join(folder, 'Canon Canon EOS R5_1.jpg');
    await clickRow(session, photo);
    await session.wait(
      async () =>
        session.executeScript(`
          const image = document.querySelector('aside[data-details] img');
          return !!image && image.complete && image.naturalWidth > 0;`),
      WAIT,
      'the photo did not load in the panel',
    );
    assert.equal(await textOf(session, 'aside[data-details] h2'), 'Canon Canon EOS R5_1.jpg');
    const shown = await rows(session);
    assert.deepEqual(
      shown.map((row) => row.selected),
      [true, false, false, false],
    );
    await screenshot(session, 'table-selected');

    await clickRow(session, path.join(folder, 'Make Camera.mp4'));
    await session.wait(
      async () =>
        (await textOf(session, 'aside[data-details] h2')) === 'Make Camera.mp4' &&
        (await count(session, 'aside[data-details] svg[data-icon="file"]')) === 1,
      WAIT,
      'the video did not show the file icon',
    );
    assert.equal(await count(session, 'aside[data-details] img'), 0);
  });

  it('refuses a rename onto a name taken outside the batch and changes nothing', async () => {
    await typeRule(session, '{Make}');
    await waitForRows(session, (list) => list[3]?.newFilename === 'Make.txt', 'the names did not follow the rule');
    const taken = path.join(folder, 'Make.txt');
    writeFileSync(taken, 'not in the list\n');
    const before = snapshot(folder);
    const shown = await rows(session);

    await clickButton(session, 'Rename');
    await session.wait(async () => messageLog(log).length > 0, WAIT, 'no error box');
    assert.deepEqual(messageLog(log), [
      { title: 'Rename Files Error', message: `The file "${taken}" already exist`, kind: 'error', okLabel: 'Ok' },
    ]);
    await settle(session);
    assert.deepEqual(snapshot(folder), before);
    assert.deepEqual(await rows(session), shown);
  });

  it('draws the name cells in 14 px on 20 px lines from 1280 px', async () => {
    await resize(session, 1400, 800);
    const style = await nameCellStyle(session);
    assert.deepEqual(
      { fontSize: style.fontSize, lineHeight: style.lineHeight },
      { fontSize: '14px', lineHeight: '20px' },
    );
  });
});

describe('drag and drop, and a cancelled dialog', () => {
  let root;
  let folder;
  let log;
  let driver;
  let session;
  let source;

  before(async () => {
    root = mkdtempSync(path.join(tmpdir(), 'velmora-drag-'));
    folder = makeFixtures(root);
    log = path.join(root, 'messages.jsonl');
    driver = await startDriver({ VELMORA_TEST_FOLDER: '', VELMORA_TEST_MESSAGE_LOG: log });
    session = await driver.session();
    await session.wait(async () => (await count(session, '[data-drop-zone]')) > 0, WAIT, 'no drop zone');
  });

  after(async () => {
    await source?.stop();
    await session?.quit();
    await driver?.stop();
    rmSync(root, { recursive: true, force: true });
  });

  async function windowMiddle() {
    const { x, y, width, height } = await session.manage().window().getRect();
    return [x + width / 2, y + height / 2];
  }

  async function drag(files) {
    await source?.stop();
    source = await startDragSource(files);
    await source.over(...(await windowMiddle()));
  }

  it('marks the drop zone while files are dragged over an empty window, without the overlay', async () => {
    await drag([path.join(folder, 'notes.txt'), path.join(folder, 'Beach.jpg')]);
    await session.wait(
      async () => (await session.findElement(By.css('[data-drop-zone]')).getAttribute('data-dragging')) === 'true',
      WAIT,
      'the drop zone did not show the drag',
    );
    assert.equal(await count(session, '[data-drag-overlay]'), 0);
  });

  it('lists the dropped files', async () => {
    await source.drop();
    const shown = await waitForRows(session, (list) => list.length === 2, 'the dropped files were not listed');
    assert.deepEqual(
      shown.map((row) => row.key),
      [path.join(folder, 'Beach.jpg'), path.join(folder, 'notes.txt')],
    );
  });

  it('shows the overlay while files are dragged over a filled window, until they leave', async () => {
    await drag([path.join(folder, 'clip.mp4')]);
    await session.wait(
      async () =>
        session.executeScript(`
          const overlay = document.querySelector('[data-drag-overlay]');
          return !!overlay && getComputedStyle(overlay).opacity === '1';`),
      WAIT,
      'no drag overlay',
    );
    await screenshot(session, 'drag-overlay');
    await source.away();
    await session.wait(async () => (await count(session, '[data-drag-overlay]')) === 0, WAIT, 'the overlay stayed');
    assert.equal((await rows(session)).length, 2);
  });

  it('lists a folder dropped onto a filled table in place of the rows', async () => {
    await drag([folder]);
    await source.drop();
    await waitForRows(session, (list) => list.length === 4, 'the dropped folder was not listed');
    await session.wait(async () => (await count(session, '[data-drag-overlay]')) === 0, WAIT, 'the overlay stayed');
  });

  it('changes nothing, the selection included, when the folder dialog is cancelled', async () => {
    const selected = path.join(folder, 'clip.mp4');
    await clickRow(session, selected);
    await session.wait(async () => (await count(session, 'aside[data-details]')) === 1, WAIT, 'no panel');
    const shown = await rows(session);
    await clickButton(session, 'Open Folder');
    await settle(session);
    assert.deepEqual(await rows(session), shown);
    assert.equal(await textOf(session, 'aside[data-details] h2'), 'clip.mp4');
    assert.deepEqual(messageLog(log), []);
  });
});

describe('a folder that cannot be read', () => {
  let root;
  let unreadable;
  let log;
  let driver;
  let session;

  before(async () => {
    root = mkdtempSync(path.join(tmpdir(), 'velmora-unreadable-'));
    log = path.join(root, 'messages.jsonl');
    // Root reads every folder whatever its mode, so there the chosen path is a file instead.
    if (process.getuid?.() === 0) {
      unreadable = path.join(root, 'not-a-folder');
      writeFileSync(unreadable, '');
    } else {
      unreadable = makeFixtures(root, 'locked');
      chmodSync(unreadable, 0o000);
    }
    driver = await startDriver({ VELMORA_TEST_FOLDER: unreadable, VELMORA_TEST_MESSAGE_LOG: log });
    session = await driver.session();
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
    chmodSync(unreadable, 0o700);
    rmSync(root, { recursive: true, force: true });
  });

  it('shows the Read Folder Error box with the back end text and keeps the drop zone', async () => {
    await session.wait(async () => (await count(session, '[data-drop-zone]')) > 0, WAIT, 'no drop zone');
    await clickButton(session, 'Open Folder');
    await session.wait(async () => messageLog(log).length > 0, WAIT, 'no error box');
    const answer = await invoke(session, 'get_files_from_dir', { dirPath: unreadable });
    assert.equal(answer.ok, false);
    assert.deepEqual(messageLog(log), [
      { title: 'Read Folder Error', message: answer.error, kind: 'error', okLabel: 'Ok' },
    ]);
    assert.equal(await rows(session), null);
    assert.equal(await count(session, '[data-drop-zone]'), 1);
  });
});

describe('rules that the naming engine has to make safe', () => {
  let root;
  let folder;
  let log;
  let driver;
  let session;

  before(async () => {
    root = mkdtempSync(path.join(tmpdir(), 'velmora-rules-'));
    folder = path.join(root, 'odd');
    mkdirSync(folder);
    // A make holding characters that no file name may hold; the value of a placeholder, not
    // the rule's own text, so they become blanks.
    for (const name of ['one.jpg', 'two.JPG']) {
      const file = path.join(folder, name);
      copyFileSync(path.join(media, 'photo.jpg'), file);
      execFileSync('exiftool', ['-q', '-overwrite_original', '-Make=A/B:C*D?E', file]);
    }
    log = path.join(root, 'messages.jsonl');
    driver = await startDriver({ VELMORA_TEST_FOLDER: folder, VELMORA_TEST_MESSAGE_LOG: log });
    session = await driver.session();
    await session.wait(async () => (await count(session, '[data-drop-zone]')) > 0, WAIT, 'no drop zone');
    await clickButton(session, 'Open Folder');
    await waitForRows(session, (list) => list.length === 2, 'the folder was not listed');
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
    rmSync(root, { recursive: true, force: true });
  });

  it('renames with the blanked value, numbering the equal names with their own extensions', async () => {
    const before = snapshot(folder);
    await typeRule(session, '{Make}');
    await waitForRows(
      session,
      (list) => names(list).join() === [['one.jpg', 'A B C D E_1.jpg'], ['two.JPG', 'A B C D E_2.JPG']].join(),
      'the names did not follow the rule',
    );
    await clickButton(session, 'Rename');
    await waitForRows(
      session,
      (list) => list.length === 2 && list.every((row) => row.filename === row.newFilename),
      'the table was not listed again',
    );
    assert.deepEqual(snapshot(folder), { 'A B C D E_1.jpg': before['one.jpg'], 'A B C D E_2.JPG': before['two.JPG'] });
    assert.deepEqual(messageLog(log), []);
  });

  it('gives every file of the empty rule its extension alone, numbered', async () => {
    const before = snapshot(folder);
    await typeRule(session, ' ');
    await waitForRows(
      session,
      (list) => names(list).map((pair) => pair[1]).join() === '_1.jpg,_2.JPG',
      'the names did not follow the empty rule',
    );
    await clickButton(session, 'Rename');
    await waitForRows(
      session,
      (list) => list.length === 2 && list.every((row) => row.filename === row.newFilename),
      'the table was not listed again',
    );
    assert.deepEqual(snapshot(folder), { '_1.jpg': before['A B C D E_1.jpg'], '_2.JPG': before['A B C D E_2.JPG'] });
  });

  it('shows the system refusal of a name too long and leaves every file as it was', async () => {
    const before = snapshot(folder);
    await typeRule(session, 'x'.repeat(300));
    await waitForRows(session, (list) => list.every((row) => row.newFilename.startsWith('xxx')), 'no long names');
    await clickButton(session, 'Rename');
    await session.wait(async () => messageLog(log).length > 0, WAIT, 'no error box');
    const [box] = messageLog(log);
    assert.equal(box.title, 'Rename Files Error');
    assert.match(box.message, /File name too long \(os error 36\)/);
    await settle(session);
    assert.deepEqual(snapshot(folder), before);
  });
});
