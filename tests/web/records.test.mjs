// The world record table on the page, against a running varstapunto-records that serves the
// page: a new record sent, its rank shown and listed in #records, an entry watched; on a
// plain static server the table's buttons never show.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { launch, openGame, root, serve, webDir } from './support.mjs';

// The native server, from whichever build has one.
function recordsProgram() {
  for (const preset of ['debug', 'release', 'asan']) {
    const path = join(root, 'build', preset, 'src', 'records', 'varstapunto-records');
    if (existsSync(path)) {
      return path;
    }
  }
  return null;
}

// varstapunto-records on 127.0.0.1 at a port it picks, serving the built page; resolves to
// { url, close }.
async function startRecords(program, directory) {
  const child = spawn(
    program,
    ['--port', '0', '--database', `sqlite:${join(directory, 'records.sqlite')}`, '--page', webDir],
    { stdio: ['ignore', 'pipe', 'inherit'] }
  );
  const lines = createInterface({ input: child.stdout });
  const first = await new Promise((resolve, reject) => {
    lines.once('line', resolve);
    child.once('exit', (status) => reject(new Error(`varstapunto-records ended (${status})`)));
  });
  const port = /127\.0\.0\.1:(\d+)/.exec(first)[1];
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () =>
      new Promise((done) => {
        child.once('exit', done);
        child.kill('SIGTERM');
      }),
  };
}

const program = recordsProgram();
let browser;
let records;
let directory;

before(async () => {
  browser = await launch();
  if (program) {
    directory = await mkdtemp(join(tmpdir(), 'varstapunto-records-'));
    records = await startRecords(program, directory);
  }
});

after(async () => {
  await browser?.close();
  await records?.close();
  if (directory) {
    await rm(directory, { recursive: true, force: true });
  }
});

describe(
  'the world record table on the page',
  { skip: !program && 'no varstapunto-records built' },
  () => {
    test('a new record is sent, its rank shown and listed, and an entry watched', async (t) => {
      const context = await browser.newContext();
      t.after(() => context.close());
      const page = await openGame(context, records.url);
      t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
      await page.waitForSelector('#show-records:not([hidden])');
      assert.equal(await page.$eval('#send-record', (button) => button.hidden), true);

      // 120 kg, a new record over Matti's 100 kg.
      await page.keyboard.press('x');
      await page.keyboard.press('+');
      await page.keyboard.press('+');
      await page.keyboard.press('k');
      for (let i = 0; i < 60; ++i) {
        await page.keyboard.press(i % 2 === 0 ? 'j' : 'k');
        await page.waitForTimeout(25);
      }
      await page.waitForSelector('#send-record:not([hidden])', { timeout: 15000 });
      await page.click('#send-record');
      await page.waitForFunction(
        () => /Rank 1 /.test(document.getElementById('send-result').textContent),
        null,
        { timeout: 60000 }
      );
      await page.waitForSelector('#records:not([hidden]) tr.sent');
      const row = await page.$$eval('#records tr.sent td', (cells) =>
        cells.slice(0, 3).map((cell) => cell.textContent)
      );
      assert.deepEqual(row, ['1', '120 kg', 'Matti']);

      await page.click('#records tr.sent .watch-entry');
      await page.waitForSelector('#replay-note, #replay-banner', { timeout: 15000 });
    });

    test('a page on a plain static server shows no table', async (t) => {
      const plain = await serve();
      t.after(() => plain.close());
      const context = await browser.newContext();
      t.after(() => context.close());
      const page = await openGame(context, plain.url);
      await page.waitForSelector('#show-records[data-table="none"]', { state: 'attached' });
      assert.equal(await page.$eval('#show-records', (button) => button.hidden), true);
      assert.equal(await page.$eval('#send-record', (button) => button.hidden), true);
    });
  }
);
