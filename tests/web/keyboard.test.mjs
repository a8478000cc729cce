// The page's own keys beside the game's: F1 shows the page's help and never reaches the game
// nor its replay; Tab goes along the page's buttons with a visible focus, and the game's keys
// stay the game's.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  countWakeUps,
  expectPicture,
  openGame,
  servedBrowser,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const suite = servedBrowser(['title', 'play_120']);

async function gamePage(t) {
  const context = await suite.browser.newContext();
  t.after(() => context.close());
  await countWakeUps(context);
  const page = await openGame(context, suite.server.url);
  t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
  await expectPicture(page, suite.golden.title);
  return page;
}

const frames = (page) => page.$eval('#screen', (canvas) => canvas.dataset.frames);
const session = (page) => page.evaluate(() => UTF8ToString(Module._web_session_script()));

describe("the page's keys", () => {
  test('F1 shows and hides the help; the title stays and the replay has no F1', async (t) => {
    const page = await gamePage(t);
    const before = await frames(page);
    await page.keyboard.press('F1');
    await page.waitForSelector('#help:not([hidden])');
    assert.match(await page.$eval('#help', (help) => help.textContent), /F1 shows and hides/);
    assert.match(await page.$eval('#help-screen', (p) => p.textContent), /Q quits/);
    await page.keyboard.press('F1');
    await page.waitForSelector('#help', { state: 'hidden' });
    await whenNoWakeUpIsLeft(page); // no picture to come
    assert.equal(await frames(page), before, 'no new picture');
    await expectPicture(page, suite.golden.title);
    assert.doesNotMatch(await session(page), /f1/i);
  });

  test("Tab goes along every button in order with a visible focus; the game's keys stay its own", async (t) => {
    const page = await gamePage(t);
    const buttons = await page.$$eval(
      '#printed summary, #bar button:not([hidden]), #bar label.replay',
      (all) =>
        all
          .filter((element) => element.offsetParent !== null)
          .map((element) => element.id || element.htmlFor || element.parentElement.id)
    );
    const reached = [];
    for (let i = 0; i < buttons.length; ++i) {
      await page.keyboard.press('Tab');
      reached.push(
        await page.evaluate(() => {
          const focused = document.activeElement;
          const style = getComputedStyle(focused);
          return {
            id: focused.id || focused.htmlFor || focused.parentElement.id,
            outline: style.outlineStyle,
          };
        })
      );
    }
    assert.deepEqual(
      reached.map((element) => element.id),
      buttons
    );
    for (const { id, outline } of reached) {
      assert.notEqual(outline, 'none', `${id}: the focus shows`);
    }
    assert.ok(buttons.includes('share') && buttons.includes('subtitles'), buttons.join());
    await expectPicture(page, suite.golden.title, 1000);

    // Enter presses the focused button (Subtitles turns them off), not the game's Enter.
    await page.focus('#subtitles');
    const shown = await page.isVisible('#subtitle');
    await page.keyboard.press('Enter');
    assert.equal(await page.isVisible('#subtitle'), !shown);
    await expectPicture(page, suite.golden.title, 1000);

    // The game's own keys, with or without a button reached by Tab before.
    await page.keyboard.press('x');
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    await expectPicture(page, suite.golden.play_120);
    assert.doesNotMatch(await session(page), /key (tab|enter)/);
  });
});
