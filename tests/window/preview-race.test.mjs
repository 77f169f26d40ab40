// The preview of a listed file while a folder on its way is swapped for a link to another folder:
// between the program's check of the path and its open, the link must not lead to the other file.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assetAddress, invoke, startDriver } from './harness.mjs';

// The race runs until both of its sides have been met often enough, however fast the machine is;
// the cap only stops a run that cannot get there.
const wanted = { swaps: 5000, served: 1000, refused: 400 };
const capMs = 120000;

// Swaps the folder and a link to another folder as fast as it can, in a process of its own so that
// the test's own loop stays free to drive the page. Each swap is one atomic exchange of the two
// names (renameat2 with RENAME_EXCHANGE), so the path is always either the folder or the link and
// flips often within one request. Prints its count of swaps as it goes, and stops once the stop
// file exists (or at the cap, should the test have gone), leaving the folder in its place.
const swapper = `
import ctypes, os, sys, time
libc = ctypes.CDLL(None, use_errno=True)
AT_FDCWD, RENAME_EXCHANGE = -100, 2
shown, link, stop, seconds = sys.argv[1:]
def exchange():
    if libc.renameat2(AT_FDCWD, shown.encode(), AT_FDCWD, link.encode(), RENAME_EXCHANGE) != 0:
        raise OSError(ctypes.get_errno(), os.strerror(ctypes.get_errno()))
end = time.monotonic() + float(seconds)
swaps = 0
while not os.path.exists(stop) and time.monotonic() < end:
    exchange()
    exchange()
    swaps += 1
    if swaps % 500 == 0:
        print(swaps, flush=True)
print(swaps, flush=True)
`;

function startSwapper(shown, link, stop) {
  const child = spawn('python3', ['-c', swapper, shown, link, stop, String(capMs / 1000 + 30)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const progress = { swaps: 0, running: true };
  let pending = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => {
    const lines = (pending + chunk).split('\n');
    pending = lines.pop();
    if (lines.length > 0) progress.swaps = Number(lines.at(-1));
  });
  progress.ended = new Promise((resolve, reject) => {
    child.once('error', reject);
    child.once('exit', (code) => {
      progress.running = false;
      if (code === 0) resolve(progress.swaps);
      else reject(new Error(`swapper ended with ${code}`));
    });
  });
  return progress;
}

// One round of the page's side: 16 times 8 fetches at once of the listed file's address.
const fetchRound = `
  const done = arguments[arguments.length - 1];
  const [address, listed] = arguments;
  const tally = { served: 0, refused: 0, leaked: 0, samples: [] };
  (async () => {
    for (let i = 0; i < 16; i++) {
      const bodies = await Promise.all(Array.from({ length: 8 }, () =>
        fetch(address).then((r) => (r.ok ? r.text() : null), () => null)));
      for (const body of bodies) {
        if (body === null) tally.refused += 1;
        else if (body === listed) tally.served += 1;
        else {
          tally.leaked += 1;
          if (tally.samples.length < 3) tally.samples.push(body.slice(0, 16));
        }
      }
    }
    done(tally);
  })().catch((error) => done({ error: String(error) }));`;

describe('previews while a folder is swapped for a link', () => {
  let driver;
  let session;

  before(async () => {
    driver = await startDriver();
    session = await driver.session();
    await session.manage().setTimeouts({ script: 60000 });
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
  });

  it('never serves a byte of the file behind the link', async (t) => {
    const root = path.join(driver.home, 'race');
    const shown = path.join(root, 'shown');
    const hidden = path.join(root, 'hidden');
    mkdirSync(shown, { recursive: true });
    mkdirSync(hidden);
    const listedContent = 'L'.repeat(2048);
    const listed = path.join(shown, 'p.jpg');
    writeFileSync(listed, listedContent);
    writeFileSync(path.join(hidden, 'p.jpg'), 'H'.repeat(2048));
    const listing = await invoke(session, 'get_files_from_dir', { dirPath: shown });
    assert.equal(listing.ok, true);
    assert.ok(JSON.stringify(listing.value).includes(listed));

    const link = path.join(root, 'link');
    symlinkSync(hidden, link);
    const swapper = startSwapper(shown, link, path.join(root, 'stop'));
    const tally = { served: 0, refused: 0, leaked: 0, samples: [] };
    const reached = () =>
      swapper.swaps >= wanted.swaps && tally.served >= wanted.served && tally.refused >= wanted.refused;
    const started = Date.now();
    const until = started + capMs;
    try {
      while (!reached() && tally.leaked === 0 && swapper.running && Date.now() < until) {
        const round = await session.executeAsyncScript(fetchRound, assetAddress(listed), listedContent);
        assert.equal(round.error, undefined);
        tally.served += round.served;
        tally.refused += round.refused;
        tally.leaked += round.leaked;
        tally.samples.push(...round.samples);
      }
    } finally {
      writeFileSync(path.join(root, 'stop'), '');
    }
    const swaps = await swapper.ended;
    const seen = `${swaps} swaps, ${tally.served} served, ${tally.refused} refused in ${Date.now() - started} ms`;
    t.diagnostic(seen);

    assert.equal(tally.leaked, 0, `answers with other bytes than the listed file: ${tally.samples.join(', ')}`);
    // Both sides of the race were seen often: the listed file loads while the folder is in place,
    // and fetches met the link.
    assert.ok(swaps >= wanted.swaps, seen);
    assert.ok(tally.served >= wanted.served, seen);
    assert.ok(tally.refused >= wanted.refused, seen);
  });
});
