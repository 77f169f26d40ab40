// Starts WebKitWebDriver, opens sessions on the program, and calls the page's bridge.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Builder } from 'selenium-webdriver';

export const binary = process.env.VELMORA_BINARY;
if (!binary) throw new Error('VELMORA_BINARY must name the program to test');

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await delay(50);
  }
  throw new Error(`WebKitWebDriver did not listen on ${port}`);
}

// Each driver runs in a process group of its own with the program and the web view's helpers, so
// one signal ends them all, also when the runner stops this file on its time limit.
const running = new Set();
function killGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // the group has ended already
  }
}
process.once('exit', () => {
  for (const child of running) killGroup(child, 'SIGKILL');
});
for (const signal of ['SIGTERM', 'SIGINT']) process.once(signal, () => process.exit(1));

// One driver with its own data home, so local storage starts empty and lasts across sessions.
export async function startDriver(extraEnv = {}) {
  const home = mkdtempSync(path.join(tmpdir(), 'velmora-window-'));
  const port = await freePort();
  const env = {
    ...process.env,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    GSETTINGS_BACKEND: 'memory',
    ...extraEnv,
  };
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env,
    detached: true,
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  running.add(driver);
  const exited = new Promise((resolve) => driver.once('exit', resolve));
  const failed = new Promise((_, reject) =>
    driver.once('error', (error) => reject(new Error(`cannot start WebKitWebDriver: ${error.message}`))),
  );
  failed.catch(() => {});
  await Promise.race([waitForPort(port, 10000), failed]);
  return {
    home,
    async session() {
      let session;
      for (let attempt = 1; !session; attempt += 1) {
        try {
          session = await new Builder()
            .usingServer(`http://127.0.0.1:${port}`)
            .withCapabilities({ browserName: 'Velmora', 'webkitgtk:browserOptions': { binary, args: [] } })
            .build();
        } catch (error) {
          // On a busy machine the driver can ask for the view before the program's loop has
          // made the window, and get none; a second start is a fresh program.
          if (attempt >= 3 || !/failed to create a new browsing context/.test(error.message)) throw error;
        }
      }
      await session.wait(async () => (await session.executeScript('return document.readyState')) === 'complete', 10000);
      return session;
    },
    async stop() {
      killGroup(driver, 'SIGTERM');
      const ended = await Promise.race([exited.then(() => true), delay(5000).then(() => false)]);
      if (!ended) killGroup(driver, 'SIGKILL');
      running.delete(driver);
      // The web view's helper processes may still be writing their caches for a moment.
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {
        // a leftover temporary folder is no failure of the program
      }
    },
  };
}

// Runs one call through the page's transport; gives {ok, value} or {ok: false, error}.
export function invoke(session, cmd, args) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__VELMORA_IPC__.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error }));`,
    cmd,
    args,
  );
}

// Loads an address in an image element; gives true when it loaded, false when it was refused.
export function loadsAsImage(session, address) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const image = new Image();
     image.onload = () => done(true);
     image.onerror = () => done(false);
     image.src = arguments[0];`,
    address,
  );
}

export function assetAddress(file) {
  return `asset://localhost/${encodeURIComponent(file)}`;
}

// The drag source of run.sh: a small window in the screen's corner that drags `files` onto
// whatever screen point it is sent to, through the X server's real drag-and-drop protocol.
export async function startDragSource(files, timeoutMs = 10000) {
  const program = process.env.VELMORA_DRAG_SOURCE;
  if (!program) throw new Error('VELMORA_DRAG_SOURCE must name the drag source program');
  const child = spawn(program, files, { detached: true, stdio: ['pipe', 'pipe', 'inherit'] });
  running.add(child);
  const lines = [];
  let wake = () => {};
  let exited = false;
  let buffer = '';
  const ended = new Promise((resolve) =>
    child.once('exit', () => {
      exited = true;
      running.delete(child);
      wake();
      resolve();
    }),
  );
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      lines.push(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
    }
    wake();
  });
  function nextLine(what) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        wake = () => {};
        reject(new Error(`the drag source did not answer ${what} within ${timeoutMs} ms`));
      }, timeoutMs);
      wake = () => {
        if (lines.length === 0 && !exited) return;
        wake = () => {};
        clearTimeout(timer);
        const line = lines.shift();
        if (line === 'ok' || line === 'ready') resolve();
        else reject(new Error(`the drag source answered ${what} with: ${line ?? 'its end'}`));
      };
      wake();
    });
  }
  async function send(command) {
    child.stdin.write(`${command}\n`);
    await nextLine(command);
  }
  await nextLine('its start');
  return {
    // Starts the drag unless one is under way, and moves it to the screen point x, y.
    over: (x, y) => send(`over ${Math.round(x)} ${Math.round(y)}`),
    drop: () => send('drop'),
    // Back to the source window and released there: the drag ends without a drop.
    away: () => send('away'),
    async stop() {
      child.stdin.end();
      const done = await Promise.race([ended.then(() => true), delay(3000).then(() => false)]);
      if (!done) child.kill('SIGKILL');
    },
  };
}
