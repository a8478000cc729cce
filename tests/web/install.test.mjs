// The page as an installed app: its manifest and icons, Chromium's installability check, and
// offline play from what the service worker kept at the first visit.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  dataDir,
  expectPicture,
  launch,
  launchPersistent,
  openGame,
  readIndexedPng,
  root,
  serve,
  webDir,
} from './support.mjs';

let browser;
let title;

before(async () => {
  browser = await launch();
  title = await readIndexedPng(join(dataDir, 'title.png'));
});

after(async () => {
  await browser?.close();
});

// A copy of the built page that a test may change and serve on its own.
async function pageCopy(t) {
  const directory = await mkdtemp(join(tmpdir(), 'varstapunto-page-'));
  t.after(() => rm(directory, { recursive: true, force: true }));
  await cp(webDir, directory, { recursive: true });
  const server = await serve(directory);
  t.after(() => server.close());
  return { directory, server };
}

// Resolves when the page is under its service worker, with the worker's cache names.
function underServiceWorker(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
      });
    }
    return caches.keys();
  });
}

describe('the page as an installed app', () => {
  test("a manifest Chromium can install from, with the icons of the desktop's drawing", async (t) => {
    const server = await serve();
    t.after(() => server.close());
    // A profile of its own on disk: Chromium installs from no incognito profile.
    // The browser closed before its profile goes: node runs a test's after hooks in the order
    // they were added, and a profile removed under a running browser that is still writing its
    // cache fails with ENOTEMPTY, which skipped the close and left the run waiting for good on
    // the browser.
    const profile = await mkdtemp(join(tmpdir(), 'varstapunto-profile-'));
    const context = await launchPersistent(profile);
    t.after(async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    });
    const page = await openGame(context, server.url);
    const devtools = await context.newCDPSession(page);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    const manifest = JSON.parse(await readFile(join(webDir, 'manifest.webmanifest'), 'utf8'));
    assert.ok(manifest.name && manifest.short_name && manifest.start_url);
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.deepEqual([manifest.background_color, manifest.theme_color], ['#000000', '#000000']);
    for (const size of [192, 512]) {
      const entry = manifest.icons.find((icon) => icon.sizes === `${size}x${size}`);
      assert.equal(entry?.type, 'image/png', `an icon of ${size}`);
      const icon = await readIndexedPng(join(webDir, entry.src));
      assert.deepEqual([icon.width, icon.height], [size, size]);
      assert.ok(
        icon.pixels.some((colour) => colour !== 0),
        'the figure drawn'
      );
    }
    const tabIcon = await page.$eval('link[rel="icon"]', (link) => [link.type, link.href]);
    assert.equal(tabIcon[0], 'image/png');
    assert.equal((await page.request.get(tabIcon[1])).status(), 200);
    assert.deepEqual(page.errors, []);
  });

  test(
    'after one visit the page plays with no network; a new build replaces the kept files ' +
      'whole',
    async (t) => {
      const { directory, server } = await pageCopy(t);
      const context = await browser.newContext();
      t.after(() => context.close());
      const page = await openGame(context, server.url);
      await expectPicture(page, title);
      const [firstCache] = await underServiceWorker(page);

      // A new build: another page, and the service worker that the build writes for it.
      const marker = '<meta name="build" content="another">';
      await writeFile(
        join(directory, 'index.html'),
        (await readFile(join(directory, 'index.html'), 'utf8')).replace(
          '</head>',
          `${marker}</head>`
        )
      );
      // The files the build's worker keeps (index.js and index.wasm under names of their
      // content), but for the page's own address.
      const built = await readFile(join(directory, 'sw.js'), 'utf8');
      const files = JSON.parse(/var files = (\[[^\]]*\])/.exec(built)[1]).filter(
        (file) => file !== './'
      );
      execFileSync('node', [
        join(root, 'src/tools/make_service_worker.cjs'),
        join(root, 'src/platform/web/service_worker.js'),
        join(directory, 'sw.js'),
        directory,
        ...files,
      ]);
      await page.reload();
      const keptNow = (old) =>
        page.evaluate(async (old) => {
          const names = await caches.keys();
          if (names.length !== 1 || names[0] === old) {
            return null;
          }
          const cache = await caches.open(names[0]);
          const requests = await cache.keys();
          return { count: requests.length, page: await (await cache.match('index.html')).text() };
        }, old);
      let kept = null;
      for (const deadline = Date.now() + 10000; !kept && Date.now() < deadline;) {
        await page.waitForTimeout(100);
        kept = await keptNow(firstCache);
      }
      assert.ok(kept, "only the new build's cache");
      assert.equal(kept.count, files.length + 1, "every file, and the page's own address");
      assert.ok(kept.page.includes(marker), "the new build's page kept");

      await server.close();
      await page.reload();
      await page.waitForFunction(
        () => Number(document.getElementById('screen').dataset.frames) > 0
      );
      await expectPicture(page, title);
      assert.equal(
        await page.$$eval('meta[name="build"]', (metas) => metas.length),
        1,
        'the new build plays offline'
      );
      await page.keyboard.press('x');
      assert.deepEqual(page.errors, []);
    }
  );
});
