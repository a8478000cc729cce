// The page as scripts/web serves it: compressed copies with Content-Encoding (curl asks as a
// browser does), caches kept for a year only for the files named by their content, the
// service worker's offline play through that server, and the words that say what the page is.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expectPicture, launch, openGame, readGoldens, root, webDir } from './support.mjs';

let server;
let address;
let browser;
let golden;

// scripts/web's server on a free port; its first line is its address.
function startServer() {
  const child = spawn('python3', [join(root, 'scripts/page_server.py'), webDir, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.stdout.once('data', (line) => resolve({ child, url: line.toString().trim() }));
  });
}

before(async () => {
  ({ child: server, url: address } = await startServer());
  browser = await launch();
  golden = await readGoldens(['title']);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// The headers and the decoded body of `name`, as curl --compressed gets them.
function fetched(name) {
  const output = execFileSync('curl', ['--compressed', '-sS', '-D', '-', address + name], {
    maxBuffer: 64 << 20,
  });
  const end = output.indexOf('\r\n\r\n');
  const headers = {};
  for (const line of output.subarray(0, end).toString('latin1').split('\r\n').slice(1)) {
    const colon = line.indexOf(':');
    headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
  }
  return { headers, body: output.subarray(end + 4) };
}

describe('the page as served', () => {
  test('compressed files, and long caches only for the files named by content', async () => {
    const page = await readFile(join(webDir, 'index.html'), 'utf8');
    const script = /src="(index\.[0-9a-f]{16}\.js)"/.exec(page)[1];
    const wasm = /wasm: '(index\.[0-9a-f]{16}\.wasm)'/.exec(page)[1];
    const cases = [
      { name: 'index.wasm', cache: 'no-cache' },
      { name: 'index.js', cache: 'no-cache' },
      { name: script, cache: 'public, max-age=31536000, immutable' },
      { name: wasm, cache: 'public, max-age=31536000, immutable' },
      { name: 'sw.js', cache: 'no-cache' },
      { name: '', file: 'index.html', cache: 'no-cache' },
    ];
    for (const { name, file = name, cache } of cases) {
      const { headers, body } = fetched(name);
      assert.match(headers['content-encoding'] ?? '', /^(br|gzip)$/, `${name}: compressed`);
      assert.equal(headers['cache-control'], cache, name);
      assert.deepEqual(body, await readFile(join(webDir, file)), `${name}: the file's bytes`);
    }
    const wasmHeaders = fetched(wasm).headers;
    assert.equal(wasmHeaders['content-type'], 'application/wasm');
    const plain = execFileSync('curl', ['-sS', '-D', '-', '-o', '/dev/null', address + 'index.js']);
    assert.doesNotMatch(plain.toString(), /content-encoding/i, 'plain to a client that asks so');
  });

  test('the page says what it is, and plays offline after a visit', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await openGame(context, address);
    await expectPicture(page, golden.title);
    assert.match(
      await page.$eval('meta[name="description"]', (meta) => meta.content),
      /weightlifting game/
    );
    assert.match(await page.textContent('#about'), /weightlifting game for DOS/);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    });
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => Number(document.getElementById('screen').dataset.frames) > 0);
    await expectPicture(page, golden.title);
    assert.deepEqual(page.errors, []);
  });

  test('a host that sends the wasm under another type still serves a page that plays', async (t) => {
    // The browser then refuses to compile the wasm as it downloads: the page compiles its bytes.
    const context = await browser.newContext({ serviceWorkers: 'block' });
    t.after(() => context.close());
    await context.route(/\.wasm$/, async (route) => {
      const response = await route.fetch();
      const headers = { ...response.headers(), 'content-type': 'application/octet-stream' };
      await route.fulfill({ response, headers });
    });
    const page = await openGame(context, address);
    await expectPicture(page, golden.title);
    assert.deepEqual(page.errors, []);
  });
});
