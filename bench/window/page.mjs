// Scripts run in the page through executeScript. All times are performance.now() of the page.

// Time-stamps each answer of the back end as it reaches the page, and the parse of large ones.
// The transport object is frozen, so the stamp sits on the message handler it posts through.
export const install = `
  if (window.__bench) return true;
  const bench = (window.__bench = { answers: [], parses: [], pending: null });
  const handler = window.webkit.messageHandlers.velmora;
  const post = handler.postMessage;
  handler.postMessage = function (text) {
    let cmd = '';
    try { cmd = JSON.parse(text).cmd; } catch {}
    const sent = performance.now();
    return post.call(this, text).then((reply) => {
      bench.answers.push({ cmd, sent, at: performance.now(), chars: reply.length });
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
  return handler.postMessage !== post;
`;

const helpers = `
  const grid = () => document.querySelector('[role="grid"][aria-label="table"]');
  const rowSelector = 'tbody tr[role="row"]';
  const afterPaint = (callback) => requestAnimationFrame(() => requestAnimationFrame(callback));
  // The first body row below the sticky header: what the user sees at the top of the table.
  const firstVisible = () => {
    const table = grid();
    if (!table) return null;
    const head = table.querySelector('thead');
    const top = (head ?? table).getBoundingClientRect()[head ? 'bottom' : 'top'];
    for (const row of table.querySelectorAll(rowSelector))
      if (row.getBoundingClientRect().bottom > top + 1) return row;
    return null;
  };
  const newName = (row) => row?.cells?.[1]?.textContent ?? null;
`;

// Arms the listing measurement: resolves once rows are in the table and painted.
export const armListing = `
  ${helpers}
  const bench = window.__bench;
  const limit = arguments[0];
  bench.answers.length = 0;
  bench.parses.length = 0;
  const clickAt = performance.now();
  bench.pending = new Promise((resolve) => {
    const listed = () => bench.answers.find((answer) => answer.cmd === 'get_files_from_dir');
    const observer = new MutationObserver(() => {
      const row = grid()?.querySelector(rowSelector);
      if (!row || !listed()) return;
      const seen = performance.now();
      observer.disconnect();
      clearTimeout(timer);
      // Style and layout now rather than before the paint: the sum stays, the split shows.
      void document.body.offsetHeight;
      const laidOut = performance.now();
      afterPaint(() => {
        const painted = performance.now();
        resolve({
          clickAt, seen, laidOut, painted,
          answer: listed(),
          dialog: bench.answers.find((answer) => answer.cmd.startsWith('plugin:dialog')) ?? null,
          parse: bench.parses[0] ?? null,
          domRows: grid().querySelectorAll(rowSelector).length,
          firstName: newName(firstVisible()),
        });
      });
    });
    const timer = setTimeout(() => {
      observer.disconnect();
      resolve({ error: 'no rows within ' + limit + ' ms', answers: bench.answers });
    }, limit);
    observer.observe(document.body, { childList: true, subtree: true });
  });
  return true;
`;

// Arms the keystroke measurement: resolves once the first visible row's new name has changed
// and is painted.
export const armKeystroke = `
  ${helpers}
  const bench = window.__bench;
  const limit = arguments[0];
  const table = grid();
  const before = newName(firstVisible());
  bench.pending = new Promise((resolve) => {
    let keyAt = null;
    let inputAt = null;
    const onKey = (event) => {
      const now = performance.now();
      // The event's own stamp counts a wait in the queue too, when it is on the same clock.
      const stamp = event.timeStamp;
      keyAt = stamp > 0 && stamp <= now && now - stamp < 10000 ? stamp : now;
    };
    const onInput = () => { inputAt ??= performance.now(); };
    window.addEventListener('keydown', onKey, { capture: true, once: true });
    window.addEventListener('input', onInput, { capture: true, once: true });
    const observer = new MutationObserver(() => {
      const after = newName(firstVisible());
      if (after === before) return;
      const seen = performance.now();
      observer.disconnect();
      clearTimeout(timer);
      void document.body.offsetHeight;
      const laidOut = performance.now();
      afterPaint(() => resolve({ keyAt, inputAt, seen, laidOut, painted: performance.now(), before, after,
        domRows: table.querySelectorAll(rowSelector).length }));
    });
    const timer = setTimeout(() => {
      observer.disconnect();
      resolve({ error: 'the first new name did not change within ' + limit + ' ms', before, keyAt, inputAt });
    }, limit);
    observer.observe(table, { childList: true, subtree: true, characterData: true });
  });
  return before;
`;

// Arms a keystroke that changes no new name (a trailing blank, trimmed off the rule): what
// the page spends on a keystroke besides the naming engine. Resolves once the frame after the
// input event is painted.
export const armQuietKeystroke = `
  const bench = window.__bench;
  bench.pending = new Promise((resolve) => {
    let keyAt = null;
    window.addEventListener('keydown', (event) => {
      const now = performance.now();
      const stamp = event.timeStamp;
      keyAt = stamp > 0 && stamp <= now && now - stamp < 10000 ? stamp : now;
    }, { capture: true, once: true });
    window.addEventListener('input', () => {
      const inputAt = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() =>
        resolve({ keyAt: keyAt ?? inputAt, inputAt, painted: performance.now() })));
    }, { capture: true, once: true });
  });
  return true;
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

export const memory = `
  const m = performance.memory;
  return m ? { used: m.usedJSHeapSize, total: m.totalJSHeapSize } : null;
`;
