// The file table and the panel in the real window, measured from the drawn boxes and styles: long
// names wrap and keep their ends in view, blanks are kept, names cannot hide or reorder their
// characters, the focus follows the keyboard, and the windowed rows cover the view at any place.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { startDriver } from './harness.mjs';

const WAIT = 10000;
const LONG = 'A very long name of a holiday photo from the summer trip to the mountains and the lakes.jpg';
const TWO_BLANKS = 'two  blanks.jpg';
const NO_BLANKS = `${'x'.repeat(160)}.jpg`;
const DISGUISED = 'photo\u202egpj.exe';
// The same text for every file, so each new name wraps and ends in its number and extension.
const RULE = 'Holiday in the mountains and by the lakes of the north in the summer';
// Named to sort after the names above, so those are drawn at the top.
const FILLERS = 600;
const LAST_ROW = FILLERS + 5;

function makeFolder(root) {
  const folder = path.join(root, 'photos');
  mkdirSync(folder);
  const names = [LONG, TWO_BLANKS, NO_BLANKS, DISGUISED];
  for (let i = 1; i <= FILLERS; i += 1) names.push(`z_${String(i).padStart(4, '0')}.jpg`);
  for (const name of names) writeFileSync(path.join(folder, name), 'not a photo');
  return folder;
}

// The drawn row of `file`: boxes of its cells and of the texts inside, its drawn texts and styles.
function rowOf(session, file) {
  return session.executeScript(
    `const row = [...document.querySelectorAll('[role="grid"] tbody tr[role="row"]')]
       .find((tr) => tr.dataset.key === arguments[0]);
     if (!row) return null;
     const box = (element) => {
       const { left, right, top, bottom, width, height } = element.getBoundingClientRect();
       return { left, right, top, bottom, width, height };
     };
     const cells = [...row.querySelectorAll('td')].slice(0, 2).map((cell) => {
       const text = cell.querySelector('span');
       const style = getComputedStyle(text);
       // The box of the name's last eight characters, as drawn.
       const range = document.createRange();
       const node = [...text.querySelector('bdi').childNodes].at(-1);
       const end = node.nodeType === Node.TEXT_NODE ? node : node.firstChild;
       range.setStart(end, Math.max(0, end.length - 8));
       range.setEnd(end, end.length);
       return {
         cell: box(cell),
         text: box(text),
         end: box(range),
         drawn: text.innerText,
         whiteSpace: style.whiteSpace,
         lineHeight: parseFloat(style.lineHeight),
         isolated: getComputedStyle(text.querySelector('bdi')).unicodeBidi,
         markColor: text.querySelector('[data-mark]') && getComputedStyle(text.querySelector('[data-mark]')).color,
       };
     });
     return { index: Number(row.getAttribute('aria-rowindex')), cells };`,
    file,
  );
}

// Each drawn row's key and row index, with its box against the view under the header.
function drawnRows(session) {
  return session.executeScript(`
    const scroller = document.querySelector('[role="grid"]').closest('.overflow-y-auto');
    const view = scroller.getBoundingClientRect();
    const header = document.querySelector('[role="grid"] thead').getBoundingClientRect();
    const rows = [...document.querySelectorAll('[role="grid"] tbody tr[role="row"]')].map((row) => {
      const { top, bottom } = row.getBoundingClientRect();
      return { key: row.dataset.key, index: Number(row.getAttribute('aria-rowindex')), top, bottom };
    });
    return { top: header.bottom, bottom: view.bottom, rows };`);
}

// Scrolls the table to `top` and waits for two frames, so the rows of the new place are drawn.
function scrollTo(session, top) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const scroller = document.querySelector('[role="grid"]').closest('.overflow-y-auto');
     scroller.scrollTop = arguments[0] === 'end' ? scroller.scrollHeight : arguments[0];
     requestAnimationFrame(() => requestAnimationFrame(() => done(scroller.scrollTop)));`,
    top,
  );
}

// The drawn rows cover the view from the header down without a gap, in list order.
function assertCovered({ top, bottom, rows }, where) {
  const inView = rows.filter((row) => row.bottom > top && row.top < bottom);
  assert.ok(inView.length > 0, `no row in view ${where}`);
  assert.ok(inView[0].top <= top + 0.5, `a blank band of ${inView[0].top - top} px under the header ${where}`);
  for (let i = 1; i < inView.length; i += 1) {
    assert.equal(inView[i].index, inView[i - 1].index + 1, `rows out of order ${where}`);
    assert.ok(Math.abs(inView[i].top - inView[i - 1].bottom) < 1, `a gap between rows ${where}`);
  }
  const last = inView.at(-1);
  assert.ok(last.bottom >= bottom - 0.5 || last.index === LAST_ROW, `a blank band at the bottom ${where}`);
}

async function clickRow(session, file) {
  const cell = await session.executeScript(
    `const row = [...document.querySelectorAll('[role="grid"] tbody tr[role="row"]')]
       .find((tr) => tr.dataset.key === arguments[0]);
     return row?.querySelector('td');`,
    file,
  );
  assert.ok(cell, `no row for ${file}`);
  await cell.click();
}

const selectedKey = (session) =>
  session.executeScript(`return document.querySelector('[role="grid"] tbody tr[aria-selected="true"]')?.dataset.key ?? null`);

describe('the file table', () => {
  let root;
  let folder;
  let driver;
  let session;
  let order;
  const at = (name) => path.join(folder, name);

  before(async () => {
    root = mkdtempSync(path.join(tmpdir(), 'velmora-table-'));
    folder = makeFolder(root);
    driver = await startDriver({ VELMORA_TEST_FOLDER: folder });
    session = await driver.session();
    await session.findElement(By.xpath('//button[normalize-space()="Open Folder"]')).click();
    await session.wait(async () => (await rowOf(session, at(LONG))) !== null, WAIT, 'the folder was not listed');
    const input = await session.findElement(By.css('input[aria-label="rule"]'));
    await input.click();
    await input.sendKeys(Key.chord(Key.CONTROL, 'a'));
    await input.sendKeys(Key.BACK_SPACE);
    await input.sendKeys(RULE);
    await session.wait(
      async () => (await rowOf(session, at(LONG)))?.cells[1].drawn.startsWith(RULE),
      WAIT,
      'the rule was not applied',
    );
    // The panel takes its room beside the table, so the names have less.
    await clickRow(session, at(LONG));
    await session.wait(until(session, '[data-details] h2'), WAIT, 'no panel');
    order = (await drawnRows(session)).rows.map((row) => row.key);
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
    rmSync(root, { recursive: true, force: true });
  });

  it('wraps a long name and keeps its number and extension in view inside the cell', async () => {
    const { cells } = await rowOf(session, at(LONG));
    for (const [i, { cell, text, end, lineHeight }] of cells.entries()) {
      assert.ok(text.height >= 2 * lineHeight - 1, `cell ${i} is one line of ${text.height} px`);
      assert.ok(end.left >= cell.left && end.right <= cell.right + 0.5, `cell ${i}'s end stands out`);
      assert.ok(end.top >= cell.top && end.bottom <= cell.bottom + 0.5, `cell ${i}'s end is cut off`);
      assert.ok(end.width > 0, `cell ${i}'s end is not drawn`);
    }
    assert.match(cells[1].drawn, /_\d+\.jpg$/);
    assert.equal(cells[0].drawn, LONG);
  });

  it('breaks a name without blanks inside its cell', async () => {
    const { cells } = await rowOf(session, at(NO_BLANKS));
    const [{ cell, text, lineHeight, drawn }] = cells;
    assert.ok(text.width <= cell.width, `the name is ${text.width} px in a cell of ${cell.width} px`);
    assert.ok(text.height >= 2 * lineHeight - 1, 'the name was not broken');
    assert.equal(drawn.replace(/\n/g, ''), NO_BLANKS);
  });

  it('keeps two blanks two, in the cell and in the heading', async () => {
    const { cells } = await rowOf(session, at(TWO_BLANKS));
    assert.equal(cells[0].whiteSpace, 'break-spaces');
    assert.equal(cells[0].drawn, TWO_BLANKS);
    await clickRow(session, at(TWO_BLANKS));
    await session.wait(
      async () => (await session.executeScript('return document.querySelector("[data-details] h2").textContent')) === TWO_BLANKS,
      WAIT,
      'the panel does not show the file',
    );
    const heading = await session.executeScript(`
      const h2 = document.querySelector('[data-details] h2');
      const probe = h2.cloneNode(true);
      probe.textContent = arguments[0];
      h2.after(probe);
      const widths = [h2, probe].map((element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        return range.getBoundingClientRect().width;
      });
      probe.remove();
      return { drawn: h2.innerText, whiteSpace: getComputedStyle(h2).whiteSpace, widths };`,
      TWO_BLANKS.replace('  ', ' '),
    );
    assert.equal(heading.whiteSpace, 'break-spaces');
    assert.equal(heading.drawn, TWO_BLANKS);
    // The second blank takes room of its own.
    assert.ok(heading.widths[0] > heading.widths[1] + 2, `widths ${heading.widths}`);
  });

  it('shows a direction override as a mark and keeps the name apart from its neighbours', async () => {
    await scrollTo(session, 0);
    const row = await rowOf(session, at(DISGUISED));
    assert.ok(row, 'the row is not drawn');
    const [name] = row.cells;
    assert.equal(name.drawn, 'photo⟨U+202E⟩gpj.exe');
    assert.equal(name.isolated, 'isolate');
    assert.equal(name.markColor, 'rgb(113, 113, 122)');
  });

  it('moves the focus with the selection', async () => {
    await scrollTo(session, 0);
    // A click on the selected row would clear it.
    if ((await selectedKey(session)) !== order[0]) await clickRow(session, order[0]);
    await session
      .wait(async () => (await selectedKey(session)) === order[0], WAIT)
      .catch(async () => assert.fail(`the click did not select ${order[0]}: ${await selectedKey(session)}`));
    for (const [key, expected] of [
      [Key.ARROW_DOWN, order[1]],
      [Key.ARROW_DOWN, order[2]],
      [Key.ARROW_UP, order[1]],
    ]) {
      await session.actions().sendKeys(key).perform();
      await session.wait(async () => (await selectedKey(session)) === expected, WAIT, `not moved to ${expected}`);
      const focused = await session.executeScript(
        'const row = document.activeElement; return row?.matches(\'tr[aria-selected="true"]\') ? row.dataset.key : row?.outerHTML.slice(0, 80);',
      );
      assert.equal(focused, expected);
    }
    await session.actions().sendKeys(Key.END).perform();
    await session.wait(
      async () => (await session.executeScript('return document.activeElement?.getAttribute("aria-rowindex")')) === String(LAST_ROW),
      WAIT,
    ).catch(async () => assert.fail(`End: ${JSON.stringify(await session.executeScript(`
      const s = document.querySelector('[role="grid"]').closest('.overflow-y-auto');
      return { active: document.activeElement?.outerHTML.slice(0, 120), selected: document.querySelector('tr[aria-selected="true"]')?.dataset.key, top: s.scrollTop, height: s.scrollHeight, last: [...document.querySelectorAll('tbody tr[role="row"]')].at(-1)?.dataset.key }`))}`));
    assertCovered(await drawnRows(session), 'after End');
    await session.actions().sendKeys(Key.HOME).perform();
    await session.wait(
      async () => (await session.executeScript('return document.activeElement?.dataset.key')) === order[0],
      WAIT,
      'Home did not focus the first row',
    );
  });

  it('fades the bottom of the view at any place, over rows that stay tinted and clickable', async () => {
    for (const top of [0, 900]) {
      await scrollTo(session, top);
      const band = await session.executeScript(`
        const scroller = document.querySelector('[role="grid"]').closest('.overflow-y-auto');
        const fade = document.querySelector('[data-fade]');
        const view = scroller.getBoundingClientRect();
        const box = fade.getBoundingClientRect();
        const bottom = Math.min(view.bottom, innerHeight);
        const y = bottom - 10;
        const row = [...scroller.querySelectorAll('tbody tr[role="row"]')].find((tr) => {
          const { top, bottom } = tr.getBoundingClientRect();
          return top < y && bottom > y && tr.getAttribute('aria-selected') === 'false';
        });
        return { view: { left: view.left, right: view.right, bottom }, fade: { left: box.left, right: box.right, top: box.top, bottom: box.bottom },
          x: Math.round(row.querySelector('td').getBoundingClientRect().left + 20), y: Math.round(y), key: row.dataset.key };`);
      assert.ok(Math.abs(band.fade.bottom - band.view.bottom) < 1, `the fade ends at ${band.fade.bottom}, the view at ${band.view.bottom} (${top})`);
      assert.ok(Math.abs(band.fade.bottom - band.fade.top - 40) < 1, `the fade is ${band.fade.bottom - band.fade.top} px high`);
      assert.ok(band.fade.left <= band.view.left + 0.5 && band.fade.right >= band.view.right - 0.5, 'the fade is narrower than the view');
      // A click in the faded band reaches the row under it.
      await session.actions().move({ origin: 'viewport', x: band.x, y: band.y }).click().perform();
      await session.wait(async () => (await selectedKey(session)) === band.key, WAIT, `the click at ${top} did not select ${band.key}`);
      const tints = await session.executeScript(`
        const rows = [...document.querySelectorAll('[role="grid"] tbody tr[role="row"]')];
        const colours = (tr) => [...tr.querySelectorAll('td')].map((td) => getComputedStyle(td).backgroundColor);
        return { selected: colours(rows.find((tr) => tr.dataset.key === arguments[0])),
          other: colours(rows.find((tr) => tr.getAttribute('aria-selected') === 'false')) };`, band.key);
      assert.equal(new Set(tints.selected).size, 1, `the selected row's cells differ: ${tints.selected}`);
      assert.notEqual(tints.selected[0], 'rgba(0, 0, 0, 0)', 'the selected row is not tinted');
      assert.deepEqual(new Set(tints.other), new Set(['rgba(0, 0, 0, 0)']));
    }
  });

  it('shows the right rows at the end, on the way and back at the top', async () => {
    const rowCount = await session.executeScript('return document.querySelector(\'[role="grid"]\').getAttribute("aria-rowcount")');
    assert.equal(rowCount, String(LAST_ROW));
    await scrollTo(session, 'end');
    const end = await drawnRows(session);
    assertCovered(end, 'at the end');
    assert.equal(end.rows.at(-1).index, LAST_ROW);
    // A brisk scroll: more than a view each frame, down and then up again.
    const height = await session.executeScript('return innerHeight');
    for (let top = 0; top < 40 * height; top += 1.5 * height) {
      await scrollTo(session, top);
      assertCovered(await drawnRows(session), `at ${top}`);
    }
    await scrollTo(session, 0);
    const back = await drawnRows(session);
    assertCovered(back, 'back at the top');
    const inView = back.rows.filter((row) => row.bottom > back.top && row.top < back.bottom);
    assert.equal(inView[0].index, 2);
    assert.deepEqual(
      inView.map((row) => row.key),
      order.slice(0, inView.length),
    );
  });
});

function until(session, selector) {
  return async () => (await session.findElements(By.css(selector))).length > 0;
}
