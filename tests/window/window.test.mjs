// The real window under Xvfb: the page, the bridge's commands, the permission check, previews,
// the link handler and local storage, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { assetAddress, invoke, loadsAsImage, startDriver } from './harness.mjs';

// A 1 x 1 PNG (ISO/IEC 15948), enough for an image element to load.
const tinyPng = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

function makeFolder(root, name, files) {
  const folder = path.join(root, name);
  mkdirSync(folder, { recursive: true });
  for (const [file, content] of Object.entries(files)) writeFileSync(path.join(folder, file), content);
  return folder;
}

describe('the window', () => {
  let driver;
  let session;
  let openLog;

  let logDir;

  before(async () => {
    logDir = mkdtempSync(path.join(tmpdir(), 'velmora-open-'));
    openLog = path.join(logDir, 'opened.txt');
    driver = await startDriver({ VELMORA_TEST_OPEN_LOG: openLog });
    session = await driver.session();
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
    rmSync(logDir, { recursive: true, force: true });
  });

  it('opens index.html of the own origin at 1000 x 640, titled Velmora, at least 900 x 620', async () => {
    assert.equal(await session.getCurrentUrl(), 'velmora://localhost/index.html');
    assert.deepEqual(await session.executeScript('return [innerWidth, innerHeight]'), [1000, 640]);
    const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
    const line = tree.split('\n').find((entry) => entry.includes('"Velmora"'));
    assert.ok(line, `no X window titled Velmora in:\n${tree}`);
    const id = line.trim().split(/\s+/)[0];
    const hints = execFileSync('xprop', ['-id', id, 'WM_NORMAL_HINTS'], { encoding: 'utf8' });
    assert.match(hints, /minimum size: 900 by 620/);
  });

  it('answers the app facility version query', async () => {
    assert.deepEqual(await invoke(session, 'plugin:app|version', {}), { ok: true, value: '0.1.0' });
  });

  describe('commands reach the back end', () => {
    let folder;
    before(() => {
      folder = makeFolder(driver.home, 'photos', { 'b.txt': 'two', 'a.png': tinyPng });
    });

    it('lists a folder', async () => {
      const answer = await invoke(session, 'get_files_from_dir', { dirPath: folder });
      assert.equal(answer.ok, true);
      const names = answer.value.map((record) => record.filename).sort();
      assert.deepEqual(names, ['a.png', 'b.txt']);
      const text = answer.value.find((record) => record.filename === 'b.txt');
      assert.equal(text.pathname, path.join(folder, 'b.txt'));
      assert.equal(text.size, 3);
    });

    // Names beyond ASCII travel escaped; the page must hold them as they are on disk.
    it('answers names beyond ASCII exactly', async () => {
      const names = ['été.txt', '照片 2403.jpg', '🚀 launch.txt', 'photo\u202Egpj.exe', 'a "b" \\ c.txt', 'plain.txt'];
      const shown = makeFolder(driver.home, 'noms-été', Object.fromEntries(names.map((name) => [name, 'x'])));
      const answer = await invoke(session, 'get_files_from_dir', { dirPath: shown });
      assert.equal(answer.ok, true);
      assert.deepEqual(answer.value.map((record) => record.filename).sort(), [...names].sort());
      for (const record of answer.value) assert.equal(record.pathname, path.join(shown, record.filename));
    });

    it('renames on disk and answers with the new paths', async () => {
      const old = path.join(folder, 'b.txt');
      const renamed = path.join(folder, 'c.txt');
      const temporary = path.join(folder, '1700000000000_b.txt');
      const answer = await invoke(session, 'rename_files', { renamePathData: [[old, renamed, temporary]] });
      assert.deepEqual(answer, { ok: true, value: [renamed] });
      assert.equal(existsSync(old), false);
      assert.equal(readFileSync(renamed, 'utf8'), 'two');
    });

    const rejections = [
      {
        name: 'a wrong argument type',
        cmd: 'get_files_from_dir',
        args: { dirPath: 5 },
        error: 'invalid args `dirPath` for command `get_files_from_dir`: invalid type: integer `5`, expected a borrowed string',
      },
      {
        name: 'a missing argument',
        cmd: 'rename_files',
        args: {},
        error: 'invalid args `renamePathData` for command `rename_files`: command rename_files missing required key renamePathData',
      },
      { name: 'an unknown command', cmd: 'get_files_from_DIR', args: {}, error: 'Command get_files_from_DIR not found' },
      { name: 'a command with a trailing blank', cmd: 'rename_files ', args: {}, error: 'Command rename_files  not found' },
      {
        name: 'a facility command without a grant',
        cmd: 'plugin:shell|execute',
        args: {},
        error: 'Command plugin:shell|execute not allowed by ACL',
      },
      {
        name: 'a facility nobody defines',
        cmd: 'plugin:nothing|here',
        args: {},
        error: 'Command plugin:nothing|here not allowed by ACL',
      },
      {
        name: 'a granted command this shell does not implement',
        cmd: 'plugin:window|title',
        args: {},
        error: 'Command plugin:window|title is not implemented by this shell',
      },
      {
        name: 'an address that fails the shell open check',
        cmd: 'plugin:shell|open',
        args: { path: 'file:///etc/passwd' },
        error: String.raw`Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+`,
      },
    ];
    for (const { name, cmd, args, error } of rejections) {
      it(`rejects ${name}`, async () => {
        assert.deepEqual(await invoke(session, cmd, args), { ok: false, error });
      });
    }
  });

  it('refuses a call that does not carry the invocation key', async () => {
    const reply = await session.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const message = { cmd: 'plugin:app|version', key: '0'.repeat(32), args: {} };
      window.webkit.messageHandlers.velmora.postMessage(JSON.stringify(message)).then(done, (e) => done(String(e)));`);
    assert.deepEqual(reply, { error: 'the call does not carry this run\'s invocation key' });
  });

  it('refuses a message over the transport limit in the page, before anything is posted', async () => {
    const outcome = await session.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const handler = window.webkit.messageHandlers.velmora;
      const post = handler.postMessage;
      let posted = 0;
      handler.postMessage = function (text) {
        posted++;
        return post.call(this, text);
      };
      window.__VELMORA_IPC__.invoke('get_files_from_dir', { dirPath: 'a'.repeat(256 * 1024 * 1024) }).then(
        () => 'resolved',
        (error) => error,
      ).then((error) => {
        handler.postMessage = post;
        done({ error, posted });
      });`);
    assert.deepEqual(outcome, {
      error: "the call's message is larger than the transport's limit of 268435456 bytes",
      posted: 0,
    });
  });

  it("rejects the page's confirm with the ACL text", async () => {
    const outcome = await session.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const answer = window.confirm('sure?');
      if (!(answer instanceof Promise)) done('not a promise');
      else answer.then(() => done('resolved'), (error) => done(error));`);
    assert.equal(outcome, 'Command plugin:dialog|confirm not allowed by ACL');
  });

  it('delivers emitted events to listeners until they are removed', async () => {
    const seen = await session.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const ipc = window.__VELMORA_IPC__;
      const seen = [];
      const handler = ipc.registerCallback((event) => seen.push(event));
      (async () => {
        await ipc.invoke('plugin:event|listen', { event: 'probe', target: { kind: 'Any' }, handler });
        await ipc.invoke('plugin:event|emit', { event: 'probe', payload: { n: 1 } });
        await ipc.invoke('plugin:event|emit', { event: 'other', payload: { n: 2 } });
        await ipc.invoke('plugin:event|unlisten', { event: 'probe', eventId: handler });
        await ipc.invoke('plugin:event|emit', { event: 'probe', payload: { n: 3 } });
        // Deliveries are scripts the shell runs on its own: wait for the first, then give a late
        // one a round trip to show up.
        while (seen.length === 0) await new Promise((resolve) => setTimeout(resolve, 20));
        await ipc.invoke('plugin:app|version', {});
        done(seen);
      })().catch((error) => done(String(error)));`);
    assert.equal(seen.length, 1);
    assert.equal(seen[0].event, 'probe');
    assert.deepEqual(seen[0].payload, { n: 1 });
  });

  describe('previews through the asset protocol', () => {
    let shown;
    let listed;
    let unlisted;
    before(async () => {
      shown = makeFolder(driver.home, 'shown', { 'p.png': tinyPng, 'r.png': tinyPng, 's.png': tinyPng });
      const hidden = makeFolder(driver.home, 'hidden', { 'q.png': tinyPng });
      listed = path.join(shown, 'p.png');
      unlisted = path.join(hidden, 'q.png');
      symlinkSync(unlisted, path.join(driver.home, 'link-to-q.png'));
      const answer = await invoke(session, 'get_files_from_dir', { dirPath: shown });
      assert.equal(answer.ok, true);
    });

    it('loads a listed file', async () => {
      assert.equal(await loadsAsImage(session, assetAddress(listed)), true);
    });

    it('refuses a file that no listing returned', async () => {
      assert.equal(await loadsAsImage(session, assetAddress(unlisted)), false);
    });

    it('refuses a link that leads to an unlisted file', async () => {
      assert.equal(await loadsAsImage(session, assetAddress(path.join(driver.home, 'link-to-q.png'))), false);
    });

    // A listed path that no longer names a regular file; opening a FIFO would block the window.
    const replacements = [
      ['a FIFO', 'r.png', (file) => execFileSync('mkfifo', [file])],
      ['a folder', 's.png', (file) => mkdirSync(file)],
    ];
    for (const [name, file, replace] of replacements) {
      it(`refuses a listed file replaced by ${name}`, async () => {
        const where = path.join(shown, file);
        rmSync(where);
        replace(where);
        assert.equal(await loadsAsImage(session, assetAddress(where)), false);
      });
    }
  });

  describe('links', () => {
    const opened = () => (existsSync(openLog) ? readFileSync(openLog, 'utf8').split('\n').filter(Boolean) : []);

    async function clickLink(href, target, { inner = false } = {}) {
      await session.executeScript(
        `document.getElementById('probe-link')?.remove();
         const anchor = document.createElement('a');
         anchor.id = 'probe-link';
         anchor.href = arguments[0];
         if (arguments[1]) anchor.target = arguments[1];
         anchor.style = 'position:fixed;left:10px;top:10px;z-index:99999;font-size:24px;background:#fff';
         const inner = document.createElement('span');
         inner.id = 'probe-inner';
         inner.textContent = 'probe link';
         anchor.appendChild(inner);
         document.body.appendChild(anchor);`,
        href,
        target,
      );
      await session.findElement(By.id(inner ? 'probe-inner' : 'probe-link')).click();
      // The shell answers calls in the order they were posted, so once this one is answered the
      // click's own call, if it made one, has been handled.
      assert.equal((await invoke(session, 'plugin:app|version', {})).ok, true);
    }

    it('hands a new-window https link to the shell facility and stays on the page', async () => {
      await clickLink('https://example.com/release', '_blank', { inner: true });
      await session.wait(() => opened().length > 0, 5000, 'the link never reached the shell facility');
      assert.deepEqual(opened(), ['https://example.com/release']);
      assert.equal(await session.getCurrentUrl(), 'velmora://localhost/index.html');
    });

    const leftAlone = [
      ['a link without a target', 'https://example.com/same-window', undefined],
      ['a new-window ftp link', 'ftp://example.com/file', '_blank'],
      ['a link whose target is not exactly _blank', 'https://example.com/other', '_Blank'],
    ];
    for (const [name, href, target] of leftAlone) {
      it(`leaves ${name} to the web view, whose policy refuses the navigation`, async () => {
        const before = opened().length;
        await clickLink(href, target);
        assert.equal(opened().length, before);
        assert.equal(await session.getCurrentUrl(), 'velmora://localhost/index.html');
      });
    }
  });
});

describe('local storage', () => {
  it('survives a restart', async () => {
    const driver = await startDriver();
    try {
      const first = await driver.session();
      await first.executeScript("localStorage.setItem('LANGUAGE', 'ZH'); localStorage.setItem('MODE_EXIF', 'true');");
      await first.quit();
      const second = await driver.session();
      const stored = await second.executeScript("return [localStorage.getItem('LANGUAGE'), localStorage.getItem('MODE_EXIF')]");
      await second.quit();
      assert.deepEqual(stored, ['ZH', 'true']);
    } finally {
      await driver.stop();
    }
  });
});

describe('the page alert', () => {
  it('returns at once while a native message box shows its text', async () => {
    const driver = await startDriver();
    try {
      const session = await driver.session();
      const windowCount = () =>
        execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' })
          .split('\n')
          .filter((line) => /^\s+0x[0-9a-f]+ /.test(line)).length;
      const before = windowCount();
      // A blocking alert would hold this script until the box closed, which nobody does here.
      const result = await session.executeScript(`return window.alert('Disk is full') === undefined;`);
      assert.equal(result, true);
      // The message box is a new top-level window next to the main one.
      await session.wait(() => windowCount() > before, 5000, 'no message box appeared');
      await session.quit();
    } finally {
      await driver.stop();
    }
  });
});
