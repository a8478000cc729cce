#!/usr/bin/env bash
# The browser build's figures, in Debian's headless chromium on 127.0.0.1, each beside its
# floor: a static canvas page (one 320 x 200 picture drawn by an inline script) served the
# same way, by scripts/page_server.py (compressed copies, as scripts/web serves the game):
#   - the page's files as served (brotli);
#   - load to the first picture on the canvas, at a first visit and at a repeat visit (the
#     game's from its service worker's cache), the median of 7, and the ratio to the floor;
#     and where the time goes: the median time of each step of the start that the page marks
#     (performance.mark), beside the floor's navigation steps;
#   - with BENCH_WEB_BEFORE=DIRECTORY (an earlier build's build/web, copied away), that
#     build's first pictures too, its loads taking turns with the others';
#   - the longest task and the tasks over 50 ms while the game loads on a CPU slowed 4x
#     (median of 5 loads);
#   - main-thread busy time on the idle title and play screens, and on the floor page
#     (DevTools Performance metrics, TaskDuration over 10 s);
#   - steps per second during a lift (the game's two steps per clock tick).
# Usage: bench/web.sh  (builds the web preset first; needs npm ci's playwright-core)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web --target varstapunto_web web_page -j"${BENCH_JOBS:-$(nproc)}" >/dev/null
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
# The game's files and the floor page in one directory, for one server.
served="$(mktemp -d)"
trap 'kill "${server_pid:-}" 2>/dev/null || true; rm -rf "$served"' EXIT
cp -r build/web/. "$served/"
cat >"$served/canvas.html" <<'HTML'
<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>canvas</title>
<style>html, body { margin: 0; height: 100%; background: #000; }
#screen { width: min(100vw, 100vh * 4 / 3); aspect-ratio: 4 / 3; image-rendering: pixelated; }
</style></head>
<body><canvas id="screen" width="320" height="200"></canvas>
<script>
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  requestAnimationFrame(function () {
    context.fillStyle = '#000';
    context.fillRect(0, 0, 320, 200);
    context.fillStyle = '#fff';
    context.fillRect(100, 20, 120, 8);
    canvas.dataset.frames = '1';
  });
</script></body></html>
HTML
for type in gz br; do
  if [ "$type" = gz ]; then gzip -9 -n -c "$served/canvas.html" >"$served/canvas.html.gz"
  else node -e 'const z=require("zlib"),f=require("fs");f.writeFileSync(process.argv[2],
    z.brotliCompressSync(f.readFileSync(process.argv[1])))' "$served/canvas.html" \
    "$served/canvas.html.br"; fi
done
# serve DIR: the page server on DIR, its address in served_address and its process in
# served_pid once it listens.
serve() {
  local address_file
  address_file="$(mktemp)"
  python3 scripts/page_server.py "$1" --port 0 >"$address_file" &
  served_pid=$!
  for _ in $(seq 100); do
    [ -s "$address_file" ] && break
    sleep 0.1
  done
  served_address="$(head -n 1 "$address_file")"
  rm -f "$address_file"
}
serve "$served"
server_pid=$served_pid address=$served_address
before_address=""
if [ -n "${BENCH_WEB_BEFORE:-}" ]; then
  before="$(mktemp -d)"
  trap 'kill "${server_pid:-}" "${before_pid:-}" 2>/dev/null || true; rm -rf "$served" "$before"' EXIT
  cp -r "$BENCH_WEB_BEFORE/." "$before/"
  serve "$before"
  before_pid=$served_pid before_address=$served_address
fi
ADDRESS="$address" BEFORE_ADDRESS="$before_address" SERVED="$served" \
  node --input-type=module - <<'JS'
import { join } from 'node:path';
import {
  dataDir, expectPicture, launch, openGame, readIndexedPng,
} from './tests/web/support.mjs';
import { existsSync, readFileSync } from 'node:fs';

const address = process.env.ADDRESS;
const served = process.env.SERVED;
const browser = await launch();
const title = await readIndexedPng(join(dataDir, 'title.png'));
const lost50 = await readIndexedPng(join(dataDir, 'attempt_50_lost.png'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ratio = (value, floor) => `${(value / floor).toFixed(2)}x`;

const kept = JSON.parse(/var files = (\[[^\]]*\])/.exec(
  readFileSync(join(served, 'sw.js'), 'utf8'))[1]).filter((name) => name !== './');
let total = 0;
for (const name of [...kept, 'sw.js']) {
  const brotli = join(served, `${name}.br`);
  const bytes = existsSync(brotli) ? readFileSync(brotli).length
    : readFileSync(join(served, name)).length;
  total += bytes;
  console.log(`${name}: ${bytes} bytes as served`);
}
console.log(`the page's files as served: ${total} bytes (${(total / 1024).toFixed(1)} KiB)`);

// Time to the first picture, from the navigation's start, as the page's console says it: no
// poll of the test driver's runs on the page's main thread while it loads (its first
// waitForFunction alone compiles a script of some 10 ms there).
async function watchFirstPicture(context) {
  await context.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      if (changes.some((change) => change.attributeName === 'data-frames')) {
        console.debug(`first picture ${performance.now()}`);
        observer.disconnect();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-frames'] });
  });
}
async function loadToFirstPicture(page, url) {
  const shown = new Promise((resolve) => {
    page.on('console', (message) => {
      const at = /^first picture (.*)$/.exec(message.text());
      if (at) {
        resolve(Number(at[1]));
      }
    });
  });
  await page.goto(url);
  return shown;
}
// The steps of a load: the navigation's (the HTML in, parsed) and the page's own marks.
function stepsOf(page) {
  return page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const steps = [['HTML in', navigation.responseEnd], ['HTML parsed', navigation.domInteractive]];
    for (const mark of performance.getEntriesByType('mark')) {
      steps.push([mark.name.replace(/^varstapunto: /, ''), mark.startTime]);
    }
    return steps;
  });
}
// Seven contexts each of the game (and of an earlier build's, if given) and of the floor, in
// turns, each with a first and a repeat visit.
async function firstPictureTimes(targets) {
  const loads = targets.map(() => ({ first: [], repeat: [], steps: { first: {}, repeat: {} } }));
  for (let i = 0; i < 7; ++i) {
    for (const [index, { url, worker }] of targets.entries()) {
      const context = await browser.newContext();
      await watchFirstPicture(context);
      for (const visit of ['first', 'repeat']) {
        const page = await context.newPage();
        const shown = await loadToFirstPicture(page, url);
        loads[index][visit].push(shown);
        if (worker) {
          await expectPicture(page, title);
        }
        const steps = await stepsOf(page);
        if (!steps.some(([step]) => step === 'first picture')) {
          steps.push(['first picture', shown]);
        }
        for (const [step, at] of steps) {
          (loads[index].steps[visit][step] ??= []).push(at);
        }
        if (worker && visit === 'first') {
          await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            while (!navigator.serviceWorker.controller) {
              await new Promise((resolve) => setTimeout(resolve, 20));
            }
          });
        }
        await page.close();
      }
      await context.close();
    }
  }
  return loads;
}
const before = process.env.BEFORE_ADDRESS;
const [game, floor, earlier] = await firstPictureTimes([
  { url: address, worker: true },
  { url: address + 'canvas.html', worker: false },
  ...(before ? [{ url: before, worker: true }] : []),
]);
for (const visit of ['first', 'repeat']) {
  const [ours, theirs] = [median(game[visit]), median(floor[visit])];
  console.log(`first picture, ${visit} visit: median ${ours.toFixed(0)} ms, floor (canvas ` +
              `page) ${theirs.toFixed(0)} ms, ${ratio(ours, theirs)} (goal ` +
              `${visit === 'first' ? 2 : 1.5}x)`);
  if (earlier) {
    const was = median(earlier[visit]);
    console.log(`  the earlier build (${process.env.BENCH_WEB_BEFORE}), in turns: median ` +
                `${was.toFixed(0)} ms, ${ratio(was, theirs)}`);
  }
}
// Each step at its median time from the navigation's start, in the order they come.
function printSteps(what, steps) {
  const line = Object.entries(steps)
    .map(([step, times]) => [step, median(times)])
    .sort((a, b) => a[1] - b[1])
    .map(([step, at]) => `${step} ${at.toFixed(0)}`)
    .join(', ');
  console.log(`  ${what}: ${line}`);
}
console.log('where the time goes (ms from the navigation\'s start, medians):');
for (const visit of ['first', 'repeat']) {
  printSteps(`the game, ${visit} visit`, game.steps[visit]);
  printSteps(`the floor, ${visit} visit`, floor.steps[visit]);
}

// Long tasks while the game loads, on a CPU slowed four times, until a second after the
// first picture (the title is drawn then; it is checked only afterwards): five loads, each
// printed, and the median of their longest tasks and of their counts over 50 ms.
{
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    await watchFirstPicture(context);
    await context.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.longTasks.push({ at: entry.startTime, duration: entry.duration });
        }
      }).observe({ type: 'longtask', buffered: true });
    });
    const page = await context.newPage();
    const devtools = await context.newCDPSession(page);
    await devtools.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const first = await loadToFirstPicture(page, address);
    await sleep(1000);
    const tasks = await page.evaluate(() => window.longTasks);
    await expectPicture(page, title, 20000);
    const durations = tasks.map((task) => task.duration);
    loads.push({ first, longest: Math.max(0, ...durations),
                 over: durations.filter((duration) => duration > 50).length });
    console.log(`  load at 4x: first picture at ${first.toFixed(0)} ms; tasks over 50 ms: ` +
                `${tasks.filter((task) => task.duration > 50)
                  .map((task) => `${task.duration.toFixed(0)} ms at ${task.at.toFixed(0)}`)
                  .join(', ') || 'none'}`);
    await context.close();
  }
  const of = (name) => median(loads.map((load) => load[name]));
  console.log(`loading at 4x CPU slowdown, median of 5: first picture at ${of('first').toFixed(0)} ` +
              `ms, longest task ${of('longest').toFixed(0)} ms, ${of('over')} tasks over 50 ms ` +
              '(goal none)');
}

// Main-thread busy time on an idle page, in percent of the time.
async function busyOf(page, seconds) {
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await devtools.send('Performance.getMetrics');
    const value = (name) => metrics.find((m) => m.name === name).value;
    return { task: value('TaskDuration'), at: value('Timestamp') };
  };
  await sleep(1000);
  const before = await metric();
  await sleep(seconds * 1000);
  const after = await metric();
  return (100 * (after.task - before.task)) / (after.at - before.at);
}
const floorContext = await browser.newContext();
const floorPage = await openGame(floorContext, address + 'canvas.html');
const idleFloor = await busyOf(floorPage, 10);
await floorContext.close();
console.log(`idle floor (canvas page): main thread busy ${idleFloor.toFixed(4)} %`);

const context = await browser.newContext();
const page = await openGame(context, address);
await expectPicture(page, title);
async function busy(what, seconds) {
  const task = await busyOf(page, seconds);
  const shown = await page.evaluate(() =>
    (document.getElementById('subtitle').hidden ? 'hidden' : 'shown'));
  console.log(`idle ${what}: main thread busy ${task.toFixed(4)} % (subtitle ${shown}), ` +
              `${ratio(task, idleFloor)} the floor's (goal 2x)`);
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
JS
