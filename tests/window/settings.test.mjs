// The settings modal in the real window: its shortcut, the language and EXIF mode across
// restarts, the version from the shell, its links through the shell's open and the clipboard.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { startDriver } from './harness.mjs';
import {
  dialogCount,
  frames,
  openFolder,
  cursorPlacement,
  openSettings,
  pressCtrl,
  pressEscape,
  pressWith,
  proposedName,
  readClipboard,
  selectTab,
  settingsDialog,
  waitClosed,
  waitForPage,
  waitOpen,
} from './settings-helpers.mjs';

const RELEASES_URL = 'https://github.com/velmora-app/velmora/releases';
const REPOSITORY_URL = 'https://github.com/velmora-app/velmora';

// A text file has no capture metadata, so only its creation time can name it.
const PLAIN_FILE = 'notes.txt';

describe('the settings modal', () => {
  let driver;
  let session;
  let scratch;
  let folder;
  let openLog;

  const restart = async () => {
    await session.quit();
    session = await driver.session();
    await waitForPage(session);
  };
  const storage = (key) => session.executeScript('return localStorage.getItem(arguments[0])', key);
  const opened = () => (existsSync(openLog) ? readFileSync(openLog, 'utf8').split('\n').filter(Boolean) : []);

  before(async () => {
    scratch = mkdtempSync(path.join(tmpdir(), 'velmora-settings-'));
    folder = path.join(scratch, 'photos');
    mkdirSync(folder);
    writeFileSync(path.join(folder, PLAIN_FILE), 'plain text');
    openLog = path.join(scratch, 'opened.txt');
    driver = await startDriver({ VELMORA_TEST_OPEN_LOG: openLog, VELMORA_TEST_FOLDER: folder });
    session = await driver.session();
    await waitForPage(session);
  });

  // A failed case leaves no modal over the next one.
  afterEach(async () => {
    for (let i = 0; i < 3; i++) {
      const open = await dialogCount(session);
      if (open === 0) break;
      await pressEscape(session);
      await session.wait(async () => (await dialogCount(session)) < open, 5000).catch(() => {});
    }
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  it('opens and closes on Ctrl with "," or "/", also from the rule input, and not on "?"', async () => {
    for (const key of [',', '/']) {
      await pressCtrl(session, key);
      await waitOpen(session);
      await pressCtrl(session, key);
      await waitClosed(session);
    }
    await pressWith(session, Key.META, ',');
    await waitOpen(session);
    await pressWith(session, Key.META, ',');
    await waitClosed(session);

    // Shift turns "/" into "?": another key value, so nothing happens. Once the page has taken
    // the last key of the press and drawn a frame since, a modal it opened would be there.
    await session.executeScript(`
      window.keysSeen = [];
      for (const type of ['keydown', 'keyup'])
        document.addEventListener(type, (event) => window.keysSeen.push(type + ' ' + event.key), true);`);
    await session.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('/').keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
    await session.wait(
      () => session.executeScript('return window.keysSeen.includes("keyup Control")'),
      5000,
      'the press never reached the page',
    );
    const pressed = await session.executeScript('return window.keysSeen.filter((key) => key.startsWith("keydown"))');
    assert.deepEqual(pressed, ['keydown Control', 'keydown Shift', 'keydown ?']);
    await frames(session);
    assert.equal(await settingsDialog(session), null);

    await openFolder(session);
    const rule = await session.findElement(By.css('input[aria-label="rule"]'));
    await rule.click();
    assert.equal(await session.executeScript('return document.activeElement?.getAttribute("aria-label")'), 'rule');
    await pressCtrl(session, ',');
    await waitOpen(session);
    await pressCtrl(session, ',');
    await waitClosed(session);
  });

  it('lays the modal out at 652 x 540 with 564 px panes and the gear in the corner', async () => {
    const gear = await session.executeScript(`
      const box = document.querySelector('button[aria-label="settings"]').parentElement.getBoundingClientRect();
      return [box.left, innerHeight - box.bottom];`);
    assert.deepEqual(gear, [8, 8]);
    const dialog = await openSettings(session);
    const { shade, ...layout } = await session.executeScript(
      `const dialog = arguments[0];
       // Layout sizes: the opening animation scales the box for a moment.
       const size = (element) => [element.offsetWidth, element.offsetHeight];
       const backdrop = getComputedStyle(document.querySelector('[class*="backdrop-blur"]'));
       return {
         dialog: size(dialog),
         radius: getComputedStyle(dialog).borderRadius,
         tabs: [...dialog.querySelectorAll('[role="tab"]')].map((tab) => [tab.dataset.key, size(tab)[1]]),
         pane: size(dialog.querySelector('[role="tabpanel"] > div'))[0],
         chips: dialog.querySelectorAll('[role="tabpanel"] pre').length,
         filter: backdrop.backdropFilter || backdrop.webkitBackdropFilter,
         shade: backdrop.backgroundColor,
       };`,
      dialog,
    );
    assert.deepEqual(layout, {
      dialog: [652, 540],
      radius: '14px',
      tabs: [
        ['Settings', 32],
        ['Help', 32],
        ['About', 32],
      ],
      pane: 564,
      chips: 16,
      filter: 'blur(12px) saturate(1.5)',
    });
    // Black at 30 %, however the engine spells the colour.
    assert.match(shade, /^(rgba\(0, 0, 0, 0\.3\)|oklab\(0 0 0 \/ 0\.3\))$/);
    // The line sits under the middle 80 % of the selected title and follows a new selection.
    assert.deepEqual(await cursorPlacement(session), [0.1, 0.8, 0, 2]);
    await selectTab(session, 'About');
    assert.deepEqual(await cursorPlacement(session), [0.1, 0.8, 0, 2]);
    await pressEscape(session);
    await waitClosed(session);
  });

  it('puts a copied placeholder on the clipboard and closes the modal', async () => {
    const dialog = await openSettings(session);
    await selectTab(session, 'Help');
    const chip = await dialog.findElement(By.xpath('.//pre[normalize-space()="{current}"]/..'));
    await chip.findElement(By.css('button')).click();
    await waitClosed(session);
    await session.wait(() => readClipboard() === '{current}', 5000, 'the placeholder never reached the clipboard');
    // The next opening keeps the tab that was shown.
    await openSettings(session);
    const selected = await (await settingsDialog(session)).findElement(By.css('[role="tab"][aria-selected="true"]'));
    assert.equal(await selected.getAttribute('data-key'), 'Help');
    await pressEscape(session);
    await waitClosed(session);
  });

  it('shows the shell version in About and hands both links to the shell open', async () => {
    const dialog = await openSettings(session);
    await selectTab(session, 'About');
    const version = await dialog.findElement(By.xpath('.//a[normalize-space()="v0.1.0"]'));
    await version.click();
    await session.wait(() => opened().length === 1, 5000, 'the release link never reached the shell open');
    await dialog.findElement(By.xpath('.//a[contains(., "open source on Github")]')).click();
    await session.wait(() => opened().length === 2, 5000, 'the repository link never reached the shell open');
    assert.deepEqual(opened(), [RELEASES_URL, REPOSITORY_URL]);
    assert.equal(await session.getCurrentUrl(), 'velmora://localhost/index.html');

    // The support modal stacks on top; Escape closes it alone.
    await dialog.findElement(By.xpath('.//button[contains(., "buy me a cup of coffee")]')).click();
    await session.wait(async () => (await dialogCount(session)) === 2, 5000, 'the support modal did not open');
    const pictures = await session.executeScript(
      `return [...document.querySelectorAll('section[role="dialog"] img')].map((image) => {
         return [image.complete && image.naturalWidth > 0, image.offsetWidth, image.offsetHeight];
       });`,
    );
    assert.deepEqual(pictures, [
      [true, 190, 190],
      [true, 190, 190],
    ]);
    await pressEscape(session);
    await session.wait(async () => (await dialogCount(session)) === 1, 5000, 'the support modal did not close');
    assert.notEqual(await settingsDialog(session), null);
    // Focus goes back to the support button once the support modal has gone.
    await session.wait(
      () => session.executeScript(`return !!document.activeElement?.closest('section[role="dialog"]')`),
      3000,
      'focus did not return to the settings modal',
    );
    await pressEscape(session);
    await waitClosed(session);
  });

  it('redraws the window in 简体中文 at once and starts in it after a restart', async () => {
    const dialog = await openSettings(session);
    await selectTab(session, 'Settings');
    await dialog.findElement(By.xpath('.//label[normalize-space()="简体中文"]')).click();
    await session.wait(
      async () => (await dialog.findElement(By.css('[role="tab"][data-key="Settings"]')).getText()) === '设置',
      3000,
      'the tab titles stayed in English',
    );
    assert.equal(await storage('LANGUAGE'), 'ZH');
    // The titles changed width; the line follows the selected one.
    assert.deepEqual(await cursorPlacement(session), [0.1, 0.8, 0, 2]);
    await pressEscape(session);
    await waitClosed(session);
    const header = await session.findElement(By.css('[role="grid"] th')).getText();
    assert.equal(header, '文件名');
    assert.ok(await session.findElement(By.xpath('//button[normalize-space()="打开文件夹"]')));

    await restart();
    await session.findElement(By.xpath('//button[normalize-space()="打开文件夹"]'));
    const again = await openSettings(session);
    const titles = await again.findElements(By.css('[role="tab"]'));
    assert.deepEqual(await Promise.all(titles.map((title) => title.getText())), ['设置', '帮助', '关于']);
    await pressEscape(session);
    await waitClosed(session);
  });

  it('keeps EXIF mode across a restart, leaving files without metadata their names', async () => {
    const file = path.join(folder, PLAIN_FILE);
    await openFolder(session);
    const byDate = await proposedName(session, file);
    assert.notEqual(byDate, PLAIN_FILE);
    assert.match(byDate, /^\d{8} \d\d\.\d\d\.\d\d\.txt$/);

    const dialog = await openSettings(session);
    await selectTab(session, 'Settings');
    const exif = await dialog.findElement(By.css('input[role="switch"]'));
    assert.equal(await exif.isSelected(), false);
    await dialog.findElement(By.css('label:has(input[role="switch"])')).click();
    assert.equal(await storage('MODE_EXIF'), '1');
    await pressEscape(session);
    await waitClosed(session);
    assert.equal(await proposedName(session, file), PLAIN_FILE);

    await restart();
    await openFolder(session);
    assert.equal(await proposedName(session, file), PLAIN_FILE);
    const reopened = await openSettings(session);
    await selectTab(session, 'Settings');
    assert.equal(await reopened.findElement(By.css('input[role="switch"]')).isSelected(), true);
    await reopened.findElement(By.css('label:has(input[role="switch"])')).click();
    assert.equal(await storage('MODE_EXIF'), null);
    await pressEscape(session);
    await waitClosed(session);
    assert.equal(await proposedName(session, file), byDate);
  });
});
