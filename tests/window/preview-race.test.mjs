// The preview of a listed file while a folder on its way is swapped for a link to another folder:
// between the program's check of the path and its open, the link must not lead to the other file.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assetAddress, invoke, startDriver } from './harness.mjs';

const raceMs = 12000;

// Swaps the folder for a link and back as fast as it can, in a process of its own so that the
// test's own loop stays free to drive the page. Prints the number of swaps when it ends.
const swapper = `
const fs = require('node:fs');
const [shown, hidden, parked, ms] = process.argv.slice(1);
const end = Date.now() + Number(ms);
let swaps = 0;
while (Date.now() < end) {
  fs.renameSync(shown, parked);
  fs.symlinkSync(hidden, shown);
  fs.unlinkSync(shown);
  fs.renameSync(parked, shown);
  swaps += 1;
}
console.log(swaps);
`;

function runSwapper(shown, hidden, parked, ms) {
  const child = spawn(process.execPath, ['-e', swapper, shown, hidden, parked, String(ms)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let out = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => (out += chunk));
  return new Promise((resolve, reject) => {
    child.once('error', reject);
    child.once('exit', (code) => (code === 0 ? resolve(Number(out.trim())) : reject(new Error(`swapper ended with ${code}`))));
  });
}

describe('previews while a folder is swapped for a link', () => {
  let driver;
  let session;

  before(async () => {
    driver = await startDriver();
    session = await driver.session();
    await session.manage().setTimeouts({ script: raceMs + 30000 });
  });

  after(async () => {
    await session?.quit();
    await driver?.stop();
  });

  it('never serves a byte of the file behind the link', async () => {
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

    const swapped = runSwapper(shown, hidden, path.join(root, 'parked'), raceMs);
    const fetched = await session.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const [address, listed, ms] = [arguments[0], arguments[1], arguments[2]];
       const until = Date.now() + ms;
       const tally = { served: 0, refused: 0, leaked: 0, samples: [] };
       (async () => {
         while (Date.now() < until) {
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
       })().catch((error) => done({ error: String(error) }));`,
      assetAddress(listed),
      listedContent,
      raceMs - 1000,
    );
    const swaps = await swapped;

    assert.equal(fetched.error, undefined);
    assert.equal(fetched.leaked, 0, `answers with other bytes than the listed file: ${fetched.samples.join(', ')}`);
    assert.ok(swaps > 100, `only ${swaps} swaps`);
    // Both sides of the race were seen: the listed file loads while the folder is in place.
    assert.ok(fetched.served > 0, 'the listed file never loaded');
    assert.ok(fetched.refused > 0, 'no fetch met the link');
  });
});
