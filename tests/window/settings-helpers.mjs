// Page-level steps of the settings modal's window tests: keys, the modal, the table and the
// X clipboard.
import { execFileSync } from 'node:child_process';
import { By, Key, until } from 'selenium-webdriver';

export const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page is drawn and its listeners are in place (the session starts once the document has
// loaded, a moment before the first drawing).
export async function waitForPage(session) {
  await session.wait(until.elementLocated(By.css('button[aria-label="settings"]')), 10000, 'the page was not drawn');
  await delay(100);
}

// A press with Ctrl (or Meta) held, the way a keyboard sends it: the key value is the character.
export async function pressWith(session, modifier, key) {
  await session.actions().keyDown(modifier).sendKeys(key).keyUp(modifier).perform();
}
export const pressCtrl = (session, key) => pressWith(session, Key.CONTROL, key);

// The settings modal, or null; the support modal is told apart by its header.
export async function settingsDialog(session) {
  const dialogs = await session.findElements(By.css('section[role="dialog"]'));
  for (const dialog of dialogs) {
    if ((await dialog.findElements(By.css('[role="tablist"]'))).length > 0) return dialog;
  }
  return null;
}

export async function waitOpen(session) {
  await session.wait(async () => (await settingsDialog(session)) !== null, 10000, 'the settings modal did not open');
  const dialog = await settingsDialog(session);
  // Entered and at rest, so clicks and pictures meet the final layout.
  await session.wait(until.elementIsVisible(dialog), 5000);
  await delay(400);
  return dialog;
}

export async function waitClosed(session) {
  await session.wait(
    async () => (await session.findElements(By.css('section[role="dialog"]'))).length === 0,
    10000,
    'the modal did not close',
  );
}

export async function openSettings(session) {
  await session.findElement(By.css('button[aria-label="settings"]')).click();
  return waitOpen(session);
}

export async function selectTab(session, key) {
  const dialog = await settingsDialog(session);
  await dialog.findElement(By.css(`[role="tab"][data-key="${key}"]`)).click();
  await session.wait(
    async () => (await dialog.findElement(By.css('[role="tab"][aria-selected="true"]')).getAttribute('data-key')) === key,
    3000,
  );
  return dialog;
}

// Where the violet line stands against the selected title, once its spring has come to rest:
// [left inset, width, bottom] as fractions and pixels of the title's box.
export async function cursorPlacement(session) {
  await delay(800);
  return session.executeScript(`
    const tab = document.querySelector('[role="tab"][aria-selected="true"]').getBoundingClientRect();
    const line = document.querySelector('[data-tab-cursor]').getBoundingClientRect();
    const round = (value) => Math.round(value * 100) / 100;
    return [round((line.left - tab.left) / tab.width), round(line.width / tab.width), round(tab.bottom - line.bottom), line.height];`);
}

export async function pressEscape(session) {
  await session.actions().sendKeys(Key.ESCAPE).perform();
}

// Lists the test build's folder through the Open Folder button (its chooser answers at once),
// in either language, and waits for the rows.
export async function openFolder(session) {
  await session
    .findElement(By.xpath('//button[normalize-space()="Open Folder" or normalize-space()="打开文件夹"]'))
    .click();
  await session.wait(until.elementLocated(By.css('[role="grid"] tbody tr[role="row"]')), 10000, 'no rows listed');
}

// The proposed new name of the row of `file` (the table's second cell).
export function proposedName(session, file) {
  return session.executeScript(
    `const row = [...document.querySelectorAll('[role="grid"] tbody tr')].find((tr) => tr.dataset.key === arguments[0]);
     return row ? row.querySelectorAll('td')[1].textContent : null;`,
    file,
  );
}

// What the X server's CLIPBOARD selection holds, asked of its owner (the program) by xclip.
export function readClipboard() {
  return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 5000 });
}
