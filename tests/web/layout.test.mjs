// A steady page: the room of the picture, the subtitle and the buttons is there before the
// game starts (layout shift measured by the browser), a phone in landscape shows every line of
// the subtitle, the printed text waits behind a disclosure, and full screen gives the picture
// the screen's height.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  countWakeUps,
  expectPicture,
  servedBrowser,
  storedWhen,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const desktop = { viewport: { width: 1280, height: 720 } };
const landscape = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };

const suite = servedBrowser(['title']);

// A context whose pages add up their layout shifts (those after no input) from the start.
async function measuredContext(t, options) {
  const context = await suite.browser.newContext(options);
  t.after(() => context.close());
  await context.addInitScript(() => {
    window.layoutShift = 0;
    const add = (entries) => {
      for (const entry of entries) {
        if (!entry.hadRecentInput) {
          window.layoutShift += entry.value;
        }
      }
    };
    const observer = new PerformanceObserver((list) => add(list.getEntries()));
    observer.observe({ type: 'layout-shift', buffered: true });
    window.takeLayoutShifts = () => add(observer.takeRecords());
  });
  await countWakeUps(context);
  return context;
}

// Opens the game and waits for the title and the late parts of the page: the load's end, the
// world table's answer, and every timer and frame the page has asked for.
async function settledTitle(page) {
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(suite.server.url);
  await expectPicture(page, suite.golden.title);
  await page.waitForFunction(
    () =>
      document.readyState === 'complete' &&
      document.getElementById('show-records').dataset.table !== undefined
  );
  await whenNoWakeUpIsLeft(page);
}

// The layout shifts added up so far, those the browser has not handed on yet too.
const layoutShift = (page) =>
  page.evaluate(() => {
    window.takeLayoutShifts();
    return window.layoutShift;
  });

const box = (page, selector) =>
  page.$eval(selector, (element) => {
    const rect = element.getBoundingClientRect();
    return {
      top: rect.top,
      bottom: rect.bottom,
      height: rect.height,
      scrollHeight: element.scrollHeight,
      clientHeight: element.clientHeight,
    };
  });

describe('a steady page', () => {
  test('the page does not shift as it starts, at a first visit and with a kept lift', async (t) => {
    const context = await measuredContext(t, desktop);
    const page = await context.newPage();
    await settledTitle(page);
    const first = await layoutShift(page);
    assert.ok(first <= 0.01, `layout shift ${first} at a first visit`);

    await storedWhen(page, (files) => files['/record/paino.enk']);
    await page.evaluate(() => {
      FS.writeFile('/record/record-lift.keys', 'clock 12:00:00\n1 key x\n2 end\n');
      Module.page.persist();
    });
    await storedWhen(page, (files) => files['/record/record-lift.keys']);
    await settledTitle(page);
    const again = await layoutShift(page);
    assert.ok(again <= 0.01, `layout shift ${again} with a kept lift`);
    assert.deepEqual(page.errors, []);
  });

  test('the printed text is folded behind a disclosure that opens it', async (t) => {
    const page = await (await measuredContext(t, desktop)).newPage();
    await settledTitle(page);
    assert.equal(await page.isVisible('#terminal'), false);
    await page.click('#printed summary');
    assert.equal(await page.isVisible('#terminal'), true);
    assert.equal(await page.$eval('#terminal', (area) => area.value), ' 15707 \n');
  });

  test('a phone in landscape shows every line of the subtitle under the picture', async (t) => {
    const page = await (await measuredContext(t, landscape)).newPage();
    await settledTitle(page);
    const subtitle = await box(page, '#subtitle');
    const picture = await box(page, '#screen');
    assert.ok(subtitle.scrollHeight <= subtitle.clientHeight, JSON.stringify(subtitle));
    assert.ok(subtitle.bottom <= landscape.viewport.height, JSON.stringify(subtitle));
    assert.ok(subtitle.top >= picture.bottom, 'under the picture, not over it');
    assert.match(await page.textContent('#subtitle'), /\n.*Q quits/);
  });

  test('full screen gives the picture at least 90 % of the height', async (t) => {
    for (const [name, options] of Object.entries({ desktop, landscape })) {
      const page = await (await measuredContext(t, options)).newPage();
      await settledTitle(page);
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.waitForTimeout(200);
      const picture = await box(page, '#screen');
      const height = await page.evaluate(() => window.innerHeight);
      assert.ok(picture.height >= 0.9 * height, `${name}: ${picture.height} of ${height}`);
      if (name === 'landscape') {
        assert.equal(await page.isVisible('#touch button[data-key="j"]'), true, 'the pads stay');
      }
    }
  });
});
