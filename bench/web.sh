#!/usr/bin/env bash
# The browser build's figures, in Debian's headless chromium on 127.0.0.1:
#   - load to title: from navigation to the first picture on the canvas (the title screen), at
#     a first visit and at a repeat visit that the service worker serves from its cache;
#   - main-thread busy time on the idle title and play screens with the subtitle shown
#     (DevTools Performance metrics, TaskDuration over 10 s);
#   - steps per second during a lift (the game's two steps per clock tick).
# Usage: bench/web.sh  (builds the web preset first; needs npm ci's playwright-core)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web --target varstapunto_web -j"$(nproc)" >/dev/null
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
node --input-type=module - <<'JS'
import { join } from 'node:path';
import {
  dataDir, expectPicture, launch, openGame, readIndexedPng, serve, webDir,
} from './tests/web/support.mjs';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';

const server = await serve();
const browser = await launch();
const title = await readIndexedPng(join(dataDir, 'title.png'));
const lost50 = await readIndexedPng(join(dataDir, 'attempt_50_lost.png'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let total = 0;
for (const name of ['index.html', 'index.js', 'index.wasm', 'sw.js', 'manifest.webmanifest',
                    'icon-192.png', 'icon-512.png']) {
  const bytes = readFileSync(join(webDir, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`${name}: ${bytes.length} bytes, ${gzipped} gzipped`);
}
console.log(`the page's files gzipped: ${total} bytes (${(total / 1024).toFixed(1)} KiB)`);

// Load to title on fresh profiles: the first visit (the record is seeded into IndexedDB, the
// service worker fills its cache), then a repeat visit in a new tab, served by the worker.
const loads = { first: [], repeat: [] };
for (let i = 0; i < 7; ++i) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      if (changes.some((change) => change.attributeName === 'data-frames')) {
        window.firstPictureAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-frames'] });
  });
  const first = await openGame(context, server.url);
  await expectPicture(first, title);
  loads.first.push(await first.evaluate(() => window.firstPictureAt));
  await first.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  });
  await first.close();
  const repeat = await openGame(context, server.url);
  await expectPicture(repeat, title);
  const served = await repeat.evaluate(() => Boolean(navigator.serviceWorker.controller));
  if (!served) {
    throw new Error('the repeat visit was not served by the service worker');
  }
  loads.repeat.push(await repeat.evaluate(() => window.firstPictureAt));
  await context.close();
}
for (const [visit, times] of Object.entries(loads)) {
  console.log(`load to title, ${visit} visit: median ${median(times).toFixed(0)} ms, slowest ` +
              `${Math.max(...times).toFixed(0)} ms of ${times.length} loads (target 300 ms; ` +
              'the repeat no slower than the first)');
}

const context = await browser.newContext();
const page = await openGame(context, server.url);
await expectPicture(page, title);
const devtools = await context.newCDPSession(page);
await devtools.send('Performance.enable');
async function busy(what, seconds) {
  const metric = async () => {
    const { metrics } = await devtools.send('Performance.getMetrics');
    const value = (name) => metrics.find((m) => m.name === name).value;
    return { task: value('TaskDuration'), script: value('ScriptDuration'), at: value('Timestamp') };
  };
  await sleep(1000);
  const before = await metric();
  await sleep(seconds * 1000);
  const after = await metric();
  const span = after.at - before.at;
  const task = (100 * (after.task - before.task)) / span;
  const script = (100 * (after.script - before.script)) / span;
  const shown = await page.evaluate(() => {
    const subtitle = document.getElementById('subtitle');
    return subtitle.hidden ? 'hidden' : 'shown';
  });
  console.log(`idle ${what}: main thread busy ${task.toFixed(3)} % of ${span.toFixed(1)} s ` +
              `(script ${script.toFixed(3)} %; subtitle ${shown}; target at most 0.05 %)`);
}
await busy('title screen', 10);
await page.keyboard.press('x');
await busy('play screen', 10);

// A lift at 50 kg without a push: 79 steps. Every wait of the page is noted.
for (let i = 0; i < 5; ++i) {
  await page.keyboard.press('-');
}
await page.evaluate(() => {
  const sleepOf = Module.page.sleep;
  window.waits = [];
  Module.page.sleep = (milliseconds, forKey, wakeUp) => {
    const wait = { at: performance.now(), forKey };
    window.waits.push(wait);
    sleepOf(milliseconds, forKey, () => {
      wait.woke = performance.now();
      wakeUp();
    });
  };
  document.addEventListener('keydown', () => { window.liftKeyAt = performance.now(); },
                            { capture: true, once: true });
});
await page.keyboard.press('k');
await expectPicture(page, lost50, 10000);
const { start, tickWaits, end } = await page.evaluate(() => {
  const after = window.waits.filter((wait) => wait.at >= window.liftKeyAt);
  const endIndex = after.findIndex((wait) => wait.forKey);
  const lift = after.slice(0, endIndex);
  // A tick wait ends as its tick begins: the first and the last end (n - 1) ticks apart.
  return { start: window.liftKeyAt, tickWaits: lift.map((wait) => wait.woke),
           end: after[endIndex].at };
});
const ticksPerSecond = (tickWaits.length - 1) / ((tickWaits.at(-1) - tickWaits[0]) / 1000);
console.log(`lift: 79 steps in ${(end - start).toFixed(0)} ms with ${tickWaits.length} tick waits; ` +
            `${ticksPerSecond.toFixed(2)} ticks per second, ${(2 * ticksPerSecond).toFixed(2)} ` +
            'steps per second (target 36.41)');

await browser.close();
await server.close();
JS
