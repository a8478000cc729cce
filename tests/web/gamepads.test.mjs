// A game controller on the page: a stand-in for the Gamepad API (the standard layout) that
// the test presses, the lift won with A and B, the weight set with the D-pad, Start to go on,
// the subtitle naming its buttons, and no more looks at the controllers once it is gone.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  countWakeUps,
  expectPicture,
  openGame,
  servedBrowser,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const suite = servedBrowser(['title', 'play_50', 'play_120', 'attempt_50_won']);

// The standard layout's buttons by name.
const button = { a: 0, b: 1, x: 2, y: 3, back: 8, start: 9, up: 12, down: 13 };

// Stands a controller in for navigator.getGamepads() and counts the page's looks at it and its
// animation frames. window.pad.tap(n) presses button n until the page has looked once, then
// lets it go until it has looked again.
function standInController() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const controller = {
    index: 0,
    id: 'stand-in',
    connected: true,
    mapping: 'standard',
    timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons,
  };
  let looks = 0;
  let seen = [];
  window.frames = 0;
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    ++window.frames;
    return frame.call(window, callback);
  };
  navigator.getGamepads = () => {
    ++looks;
    seen.forEach((resolve) => resolve());
    seen = [];
    return [controller];
  };
  const looked = () => new Promise((resolve) => seen.push(resolve));
  const fire = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: controller });
    window.dispatchEvent(event);
  };
  window.pad = {
    looks: () => looks,
    connect: () => fire('gamepadconnected'),
    disconnect: () => {
      controller.connected = false;
      fire('gamepaddisconnected');
    },
    async set(n, value) {
      buttons[n] = { pressed: value > 0.5, touched: value > 0, value };
      await looked();
      await looked();
    },
    async tap(n) {
      await this.set(n, 1);
      await this.set(n, 0);
    },
  };
}

const tap = (page, n, times = 1) =>
  page.evaluate(
    async ({ n, times }) => {
      for (let i = 0; i < times; ++i) {
        await window.pad.tap(n);
      }
    },
    { n, times }
  );

describe('a game controller on the page', () => {
  test(
    'A and B win a lift, the D-pad sets the weight, Start goes on and ends a name; gone, ' +
      'no more looks',
    async (t) => {
      const context = await suite.browser.newContext();
      t.after(() => context.close());
      await context.addInitScript(standInController);
      await countWakeUps(context);
      const page = await openGame(context, suite.server.url);
      t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
      await expectPicture(page, suite.golden.title);
      assert.equal(
        await page.evaluate(() => window.pad.looks()),
        0,
        'no looks before a controller'
      );

      const subtitle = () => page.$eval('#subtitle', (element) => element.textContent);
      assert.doesNotMatch(
        await subtitle(),
        /Controller/,
        'no controller in the subtitle before one'
      );
      await page.evaluate(() => window.pad.connect());
      await tap(page, button.a);
      // From its first press on, the subtitle names the controller's buttons too.
      await page.waitForFunction(() =>
        /\nController: D-pad up and down set the weight/.test(
          document.getElementById('subtitle').textContent
        )
      );
      await tap(page, button.up, 2); // the default record's 100 kg, then 120
      await expectPicture(page, suite.golden.play_120);
      await tap(page, button.down, 7);
      await expectPicture(page, suite.golden.play_50);
      // B starts the lift; the first press that counts is B, then A, B, ... in turn.
      await page.evaluate(async ({ a, b }) => {
        await window.pad.tap(b);
        const won = () => /^You made it/.test(document.getElementById('subtitle').textContent);
        for (let i = 0; i < 200 && !won(); ++i) {
          await window.pad.tap(i % 2 === 0 ? b : a);
        }
      }, button);
      await expectPicture(page, suite.golden.attempt_50_won, 5000, {
        x: 0,
        y: 0,
        width: 120,
        height: 8,
      });
      await tap(page, button.start);
      await expectPicture(page, suite.golden.play_50);
      // Y asks for a name, typed on the keyboard; Start ends it as Enter does.
      await tap(page, button.y);
      await page.waitForFunction(() =>
        /^Type a new name/.test(document.getElementById('subtitle').textContent)
      );
      await page.keyboard.type('Pad');
      await tap(page, button.start);
      await page.waitForFunction(() =>
        /^Weight 50 kg/.test(document.getElementById('subtitle').textContent)
      );
      await tap(page, button.back);
      await expectPicture(page, suite.golden.title);

      // Gone, the controller gets the frame already asked for and no other: with no timer or
      // frame left to come, nothing makes the page look again.
      const gone = await page.evaluate(() => {
        window.pad.disconnect();
        return [window.pad.looks(), window.frames];
      });
      await whenNoWakeUpIsLeft(page);
      assert.deepEqual(
        await page.evaluate(() => [window.pad.looks(), window.frames]),
        gone,
        'looks at the controllers or frames once it is gone'
      );
    }
  );
});
