// Scripts run in the page through executeScript. All times are performance.now() of the page.

// Time-stamps each call on the message handler it posts through (the transport object is frozen)
// and each parse of a large text; the click that starts an opening is stamped by its own event.
export const install = `
  if (window.__bench) return true;
  const bench = (window.__bench = { answers: [], parses: [], clicks: [], pending: null });
  const handler = window.webkit.messageHandlers.velmora;
  const post = handler.postMessage;
  handler.postMessage = function (text) {
    let cmd = '';
    try { cmd = JSON.parse(text).cmd; } catch {}
    const sent = performance.now();
    return post.call(this, text).then((reply) => {
      bench.answers.push({ cmd, sent, at: performance.now() });
      return reply;
    });
  };
  const parse = JSON.parse;
  JSON.parse = function (text, reviver) {
    if (typeof text !== 'string' || text.length < 100000) return parse.call(this, text, reviver);
    const start = performance.now();
    const value = parse.call(this, text, reviver);
    bench.parses.push({ start, end: performance.now(), chars: text.length });
    return value;
  };
  window.addEventListener('mousedown', (event) => {
    const now = performance.now();
    const stamp = event.timeStamp;
    bench.clicks.push(stamp > 0 && stamp <= now && now - stamp < 10000 ? stamp : now);
  }, true);
  return handler.postMessage !== post;
`;

const helpers = `
  const grid = () => document.querySelector('[role="grid"][aria-label="table"]');
  const bodyRows = (table) =>
    [...table.querySelectorAll('[role="row"]')].filter((row) => !row.querySelector('[role="columnheader"]'));
  const cellsOf = (row) => row.querySelectorAll('[role="rowheader"], [role="gridcell"]');
  // An event's own stamp counts its wait in the queue too, when it is on the page's clock.
  const stampOf = (event) => {
    const now = performance.now();
    return event.timeStamp > 0 && event.timeStamp <= now && now - event.timeStamp < 10000 ? event.timeStamp : now;
  };
  const afterPaint = (callback) => requestAnimationFrame(() => requestAnimationFrame(callback));
  const headerBottom = (table) => {
    const header = [...table.querySelectorAll('[role="row"]')].find((row) => row.querySelector('[role="columnheader"]'));
    return (header ?? table).getBoundingClientRect()[header ? 'bottom' : 'top'];
  };
  // The names in the rows the user sees: what a keystroke has to change.
  const visibleNames = () => {
    const table = grid();
    if (!table) return '';
    const top = headerBottom(table);
    const names = [];
    for (const row of bodyRows(table)) {
      const box = row.getBoundingClientRect();
      if (box.bottom > top + 1 && box.top < innerHeight) names.push(cellsOf(row)[1]?.textContent ?? '');
    }
    return names.join('\\n');
  };
`;

// Arms an opening: resolves once the listed rows are in the table and painted.
export const armListing = `
  ${helpers}
  const bench = window.__bench;
  const limit = arguments[0];
  bench.answers.length = 0;
  bench.parses.length = 0;
  bench.clicks.length = 0;
  const armedAt = performance.now();
  bench.pending = new Promise((resolve) => {
    const listed = () => bench.answers.find((answer) => answer.cmd === 'get_files_from_dir');
    let done = false;
    const check = () => {
      const table = grid();
      if (done || !table || !listed() || bodyRows(table).length === 0) return;
      done = true;
      const seen = performance.now();
      observer.disconnect();
      clearTimeout(timer);
      afterPaint(() => {
        resolve({
          clickAt: bench.clicks[0] ?? armedAt, seen, painted: performance.now(),
          answer: listed(),
          dialog: bench.answers.find((answer) => answer.cmd === 'plugin:dialog|open') ?? null,
          parse: bench.parses.at(-1) ?? null,
          domRows: bodyRows(grid()).length,
        });
      });
    };
    const observer = new MutationObserver(check);
    // A reopening of the same folder may leave the drawn rows as they were: no mutation to see.
    const poll = () => {
      check();
      if (!done) requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
    const timer = setTimeout(() => {
      done = true;
      observer.disconnect();
      resolve({ error: 'no rows within ' + limit + ' ms', answers: bench.answers });
    }, limit);
    observer.observe(document.body, { childList: true, subtree: true });
  });
  return true;
`;

// Arms a keystroke: resolves at the second frame after the visible names changed.
export const armKeystroke = `
  ${helpers}
  const bench = window.__bench;
  const limit = arguments[0];
  const before = visibleNames();
  bench.pending = new Promise((resolve) => {
    let keyAt = null;
    window.addEventListener('keydown', (event) => { keyAt = stampOf(event); }, { capture: true, once: true });
    const observer = new MutationObserver(() => {
      if (visibleNames() === before) return;
      const seen = performance.now();
      observer.disconnect();
      clearTimeout(timer);
      afterPaint(() => resolve({ keyAt, seen, painted: performance.now() }));
    });
    const timer = setTimeout(() => {
      observer.disconnect();
      resolve({ error: 'the visible names did not change within ' + limit + ' ms', keyAt });
    }, limit);
    observer.observe(grid(), { childList: true, subtree: true, characterData: true });
  });
  return before.length > 0;
`;

// Arms a keystroke that changes no name (a trailing blank, trimmed off the rule): resolves at the
// second frame after its input event.
export const armQuietKeystroke = `
  ${helpers}
  const bench = window.__bench;
  bench.pending = new Promise((resolve) => {
    let keyAt = null;
    window.addEventListener('keydown', (event) => { keyAt = stampOf(event); }, { capture: true, once: true });
    window.addEventListener('input', () => {
      const inputAt = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() =>
        resolve({ keyAt: keyAt ?? inputAt, painted: performance.now() })));
    }, { capture: true, once: true });
  });
  return true;
`;

// Samples every frame and scroll until stopped: the tallest band of the table's view that no row
// covers, in pixels, with the rows' median height to state it in rows.
export const armBlankBands = `
  ${helpers}
  const table = grid();
  let scroller = table;
  while (scroller && scroller !== document.body) {
    if (/(auto|scroll)/.test(getComputedStyle(scroller).overflowY) && scroller.scrollHeight > scroller.clientHeight) break;
    scroller = scroller.parentElement;
  }
  const state = (window.__bands = { tallest: 0, frames: 0, heights: [], stop: false, startTop: scroller.scrollTop, scroller });
  const sample = () => {
    const view = scroller.getBoundingClientRect();
    const top = Math.max(view.top, headerBottom(table));
    // Rows are due down to the end of the scrolled content, whatever boxes the table draws.
    const contentEnd = view.top - scroller.scrollTop + scroller.scrollHeight;
    const bottom = Math.min(view.bottom, contentEnd, innerHeight);
    const boxes = bodyRows(table).map((row) => row.getBoundingClientRect()).filter((box) => box.height > 0)
      .sort((a, b) => a.top - b.top);
    let cursor = top;
    let tallest = 0;
    for (const box of boxes) {
      if (box.bottom <= cursor || box.top >= bottom) continue;
      tallest = Math.max(tallest, box.top - cursor);
      cursor = Math.max(cursor, box.bottom);
    }
    tallest = Math.max(tallest, bottom - cursor);
    state.tallest = Math.max(state.tallest, tallest);
    if (state.heights.length < 200) for (const box of boxes.slice(0, 5)) state.heights.push(box.height);
  };
  const frame = () => {
    sample();
    state.frames++;
    if (!state.stop) requestAnimationFrame(frame);
  };
  scroller.addEventListener('scroll', sample, { passive: true });
  requestAnimationFrame(frame);
  const box = table.getBoundingClientRect();
  return { x: box.left + box.width / 2, y: Math.min(box.top + box.height / 2, innerHeight / 2) };
`;

export const stopBlankBands = `
  const state = window.__bands;
  state.stop = true;
  const heights = [...state.heights].sort((a, b) => a - b);
  const rowHeight = heights[heights.length >> 1] ?? 0;
  return { tallest: state.tallest, rowHeight, frames: state.frames,
    scrolled: state.scroller.scrollTop - state.startTop };
`;

export const collect = `
  const done = arguments[arguments.length - 1];
  window.__bench.pending.then(done, (error) => done({ error: String(error) }));
`;

// Resolves after the page has been quiet for a moment and painted.
export const settle = `
  const done = arguments[arguments.length - 1];
  setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))), arguments[0]);
`;

// Two frames on a quiet page: the floor under every "painted" figure.
export const twoFrames = `
  const done = arguments[arguments.length - 1];
  const start = performance.now();
  requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
`;
