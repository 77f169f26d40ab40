// Page-level steps of the settings modal's window tests: keys, the modal, the table and the
// X clipboard.
import { execFileSync } from 'node:child_process';
import { By, Key, until } from 'selenium-webdriver';

// Resolves after `count` animation frames of the page: by then whatever the page did with the
// events it has taken (a redraw, effects that register listeners) is on the screen.
export function frames(session, count = 2) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     let left = arguments[0];
     const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
     requestAnimationFrame(step);`,
    count,
  );
}

// Resolves with what `read` (the source of a page function of `element`) gives once it has given
// the same over `still` animation frames in a row: an animation that moves the element on every
// frame has come to rest. Fails with the last reading if it still moves after `timeout` ms.
export async function atRest(session, element, read, { still = 4, timeout = 20000 } = {}) {
  const outcome = await session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const [element, still, timeout] = arguments;
     const read = ${read};
     const until = performance.now() + timeout;
     let last = JSON.stringify(read(element));
     let same = 0;
     let count = 0;
     const readings = [];
     const step = () => {
       const now = JSON.stringify(read(element));
       count += 1;
       same = now === last ? same + 1 : 0;
       if (now !== last) readings.push(now);
       last = now;
       if (same >= still) done({ value: JSON.parse(now) });
       else if (performance.now() > until) done({ moving: count + ' frames, last readings ' + readings.slice(-4).join(' ') });
       else requestAnimationFrame(step);
     };
     requestAnimationFrame(step);`,
    element,
    still,
    timeout,
  );
  if (outcome.moving !== undefined) throw new Error(`still moving after ${timeout} ms: ${outcome.moving}`);
  return outcome.value;
}

// The page is drawn and its listeners are in place (the session starts once the document has
// loaded, a moment before the first drawing; listeners are added just after a drawing).
export async function waitForPage(session) {
  await session.wait(until.elementLocated(By.css('button[aria-label="settings"]')), 10000, 'the page was not drawn');
  await frames(session);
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

const boxAndOpacity = `(element) => {
  const box = element.getBoundingClientRect();
  return [box.left, box.top, box.width, box.height, getComputedStyle(element).opacity];
}`;

export async function waitOpen(session) {
  await session.wait(
    () => session.executeScript(`return [...document.querySelectorAll('section[role="dialog"]')].some((d) => d.querySelector('[role="tablist"]'))`),
    10000,
    'the settings modal did not open',
  );
  const dialog = await settingsDialog(session);
  // Entered and at rest, so clicks and pictures meet the final layout.
  await session.wait(until.elementIsVisible(dialog), 5000);
  await atRest(session, dialog, boxAndOpacity);
  return dialog;
}

// The number of modals on the page (the settings modal and the support modal above it), counted
// in the page: a modal on its way out cannot leave a handle that has gone stale.
export function dialogCount(session) {
  return session.executeScript('return document.querySelectorAll(\'section[role="dialog"]\').length');
}

export async function waitClosed(session) {
  await session.wait(async () => (await dialogCount(session)) === 0, 10000, 'the modal did not close');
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
  const line = await session.findElement(By.css('[data-tab-cursor]'));
  const [left, bottom, width, height, tab] = await atRest(
    session,
    line,
    `(line) => {
      const box = line.getBoundingClientRect();
      const tab = document.querySelector('[role="tab"][aria-selected="true"]').getBoundingClientRect();
      return [box.left, box.bottom, box.width, box.height, [tab.left, tab.bottom, tab.width]];
    }`,
  );
  const round = (value) => Math.round(value * 100) / 100;
  return [round((left - tab[0]) / tab[2]), round(width / tab[2]), round(tab[1] - bottom), height];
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
