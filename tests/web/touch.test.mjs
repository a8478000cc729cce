// The page on a phone (touch emulation in portrait and landscape) and at a desktop size: where
// the controls are, that nothing scrolls, and play with the pads, the picture and the buttons.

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

const portrait = { width: 390, height: 844 };
const landscape = { width: 844, height: 390 };
const desktop = { width: 1280, height: 800 };

async function openAt(t, viewport, { touch = true, locale } = {}) {
  const context = await suite.browser.newContext({
    viewport,
    hasTouch: touch,
    isMobile: touch,
    locale,
  });
  t.after(() => context.close());
  await countWakeUps(context);
  const page = await openGame(context, suite.server.url);
  t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
  await expectPicture(page, suite.golden.title);
  return page;
}

// The boxes of the picture and the game's buttons, by their keys, in CSS pixels.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
      return { left, top, right, bottom, width, height };
    };
    const keys = {};
    for (const button of document.querySelectorAll('#touch button')) {
      keys[button.dataset.key] = box(button);
    }
    return {
      picture: box(document.getElementById('screen')),
      subtitle: box(document.getElementById('subtitle')),
      keys,
    };
  });
}

const centre = (box) => ({ x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 });

// The gap between two boxes (0 when they touch or overlap).
function gap(a, b) {
  const across = Math.max(0, a.left - b.right, b.left - a.right);
  const down = Math.max(0, a.top - b.bottom, b.top - a.bottom);
  return Math.hypot(across, down);
}

// Whether the page scrolls at all: its size, and a scroll that it takes back.
async function scrolls(page) {
  return page.evaluate(async () => {
    const root = document.scrollingElement;
    window.scrollTo(0, 200);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return root.scrollHeight > innerHeight || root.scrollWidth > innerWidth || scrollY !== 0;
  });
}

// A finger on the centre of `selector`, lifted after `milliseconds`.
async function hold(page, selector, milliseconds) {
  const { x, y } = centre(await page.$eval(selector, (e) => e.getBoundingClientRect().toJSON()));
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.waitForTimeout(milliseconds);
  await devtools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Counts the keys the page hands to the game, by key.
function countKeys(page) {
  return page.evaluate(() => {
    const keyDown = Module.page.keyDown;
    window.keysGiven = [];
    Module.page.keyDown = (key, code, held) => {
      window.keysGiven.push(key);
      return keyDown(key, code, held);
    };
  });
}
const keysGiven = (page) => page.evaluate(() => window.keysGiven);

const tap = (page, key) => page.tap(`#touch button[data-key="${key}"]`);
const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return element === document.body ? 'body' : element.id || element.tagName;
  });

describe('the page on a phone and at a desktop', () => {
  test('the pads, the buttons and the picture where the thumbs and eyes want them', async (t) => {
    const cases = [
      {
        viewport: portrait,
        check: ({ picture, subtitle, keys }) => {
          assert.ok(
            picture.top <= 1 && picture.width >= portrait.width - 1,
            `the picture across the top: ${JSON.stringify(picture)}`
          );
          assert.ok(
            subtitle.top >= picture.bottom && subtitle.bottom <= keys.v.top,
            'the subtitle between the picture and the controls'
          );
          assert.ok(centre(keys.j).x < centre(keys.k).x, 'J left of K');
          assert.ok(centre(keys.k).x - centre(keys.j).x >= 150, 'the pads 150 px apart or more');
          for (const pad of [keys.j, keys.k]) {
            assert.ok(pad.top > portrait.height / 2, 'the pads in the lower half');
          }
        },
      },
      {
        viewport: landscape,
        check: ({ picture, subtitle, keys }) => {
          assert.ok(
            picture.height >= 0.9 * landscape.height,
            `the picture 90 % of the height or more: ${picture.height}`
          );
          // Under the picture and the pads, across the page: every line of it shows.
          assert.ok(
            subtitle.top >= picture.bottom &&
              subtitle.top >= keys.j.bottom &&
              subtitle.top >= keys.k.bottom &&
              subtitle.bottom <= landscape.height,
            'the subtitle under the picture and the pads'
          );
          assert.ok(keys.j.right <= picture.left, 'the J pad left of the picture');
          assert.ok(keys.k.left >= picture.right, 'the K pad right of the picture');
        },
      },
    ];
    for (const { viewport, check } of cases) {
      const page = await openAt(t, viewport);
      const shown = await layout(page);
      const { keys } = shown;
      assert.deepEqual(
        Object.keys(keys).sort(),
        [' ', '+', '-', 'Enter', 'j', 'k', 'q', 'v'],
        'the buttons by their keys'
      );
      for (const pad of [keys.j, keys.k]) {
        assert.ok(pad.width >= 64 && pad.height >= 64, `a pad of ${pad.width} x ${pad.height}`);
      }
      for (const key of ['v', 'Enter', 'q']) {
        for (const pad of [keys.j, keys.k]) {
          assert.ok(gap(keys[key], pad) >= 16, `${key} ${gap(keys[key], pad)} px from a pad`);
        }
      }
      for (const [key, box] of Object.entries(keys)) {
        assert.ok(
          box.left >= 0 &&
            box.top >= 0 &&
            box.right <= viewport.width &&
            box.bottom <= viewport.height,
          `${key} inside the screen`
        );
      }
      check(shown);
      assert.equal(await scrolls(page), false, `the page scrolls at ${viewport.width}`);
      assert.equal(await page.textContent('#touch button[data-key=" "]'), 'Continue');
    }

    const page = await openAt(t, desktop, { touch: false });
    const { picture } = await layout(page);
    assert.equal(await page.isVisible('#touch'), false, 'no touch buttons without a touch screen');
    assert.ok(picture.height >= 0.8 * desktop.height, `a large picture: ${picture.height}`);
    assert.equal(await scrolls(page), false, 'the page scrolls at a desktop size');
  });

  test('a tap on the picture goes on; a lift won by tapping the pads 12 times a second', async (t) => {
    const page = await openAt(t, portrait);
    await page.tap('#screen');
    for (let i = 0; i < 5; ++i) {
      await tap(page, '-');
    }
    await expectPicture(page, suite.golden.play_50);
    const pads = await layout(page).then(({ keys }) => ({ j: centre(keys.j), k: centre(keys.k) }));
    // Each pad press is felt where the device can, and shows.
    await page.evaluate(() => {
      window.vibrations = 0;
      navigator.vibrate = () => {
        ++window.vibrations;
        return true;
      };
      window.shownPressed = 0;
      new MutationObserver((changes) => {
        window.shownPressed += changes.filter(
          (change) => !/\bpressed\b/.test(change.oldValue || '')
        ).length;
      }).observe(document.getElementById('touch'), {
        attributes: true,
        subtree: true,
        attributeOldValue: true,
        attributeFilter: ['class'],
      });
    });
    // The lift starts with J; the first press that counts is K, then J, K, ... in turn.
    const start = Date.now();
    for (let i = 0; i < 60; ++i) {
      const { x, y } = i % 2 === 0 ? pads.j : pads.k;
      await page.touchscreen.tap(x, y);
      const next = start + ((i + 1) * 1000) / 12;
      await page.waitForTimeout(Math.max(0, next - Date.now()));
    }
    // "ONNISTUIT!!!" on the first row.
    await expectPicture(page, suite.golden.attempt_50_won, 5000, {
      x: 0,
      y: 0,
      width: 120,
      height: 8,
    });
    assert.deepEqual(
      await page.evaluate(() => [window.vibrations, window.shownPressed]),
      [60, 60],
      'every pad press felt and shown'
    );
    await page.tap('#screen');
    await expectPicture(page, suite.golden.play_50);
  });

  test('a held + repeats like a held key, and stops when it is let go', async (t) => {
    const page = await openAt(t, portrait);
    await page.tap('#screen');
    await countKeys(page);
    await hold(page, '#touch button[data-key="+"]', 1000);
    const held = (await keysGiven(page)).length;
    await whenNoWakeUpIsLeft(page); // no repeat to come
    const given = await keysGiven(page);
    assert.ok(
      given.every((key) => key === '+'),
      JSON.stringify(given)
    );
    // One press, then after 0.4 s ten a second: 7 in a second.
    assert.ok(held >= 4 && held <= 8, `${held} presses in a second's hold`);
    assert.equal(given.length, held, 'no more presses after the finger is lifted');
    const pad = await page.$eval('#touch button[data-key="+"]', (b) =>
      b.classList.contains('pressed')
    );
    assert.equal(pad, false, 'the button no longer shows pressed');
  });

  test(
    'V brings up the keyboard for the name and Enter puts it away; otherwise nothing is ' +
      'focused',
    async (t) => {
      for (const touch of [true, false]) {
        const page = await openAt(t, touch ? portrait : desktop, { touch });
        assert.equal(await focused(page), 'body', 'nothing focused on the title');
        await page.keyboard.press('x');
        if (touch) {
          await tap(page, 'v');
        } else {
          await page.keyboard.press('v');
        }
        assert.equal(
          await page.evaluate(
            () =>
              document.activeElement.matches('input, textarea') && !document.activeElement.readOnly
          ),
          true,
          'an editable element focused for the name'
        );
        if (touch) {
          await tap(page, 'Enter');
        } else {
          await page.keyboard.press('Enter');
        }
        assert.equal(await focused(page), 'body', 'Enter ends the name and its keyboard');
      }
    }
  );

  test(
    'the subtitle: shown unless the browser is Finnish, toggled and remembered, the ' +
      'Caps Lock hint after a capital',
    async (t) => {
      const subtitle = (page) =>
        page.$eval(
          '#subtitle',
          (element) => (element.hidden ? 'hidden: ' : '') + element.textContent
        );
      const english = await openAt(t, desktop, { touch: false, locale: 'en-US' });
      assert.match(await subtitle(english), /^Press J and K in turn/);
      await english.keyboard.press('x');
      await english.waitForFunction(
        () => !/^Press J and K/.test(document.getElementById('subtitle').textContent)
      );
      const play = await subtitle(english);
      await english.keyboard.press('Shift+J');
      await english.waitForFunction(() =>
        /Caps Lock/.test(document.getElementById('subtitle').textContent)
      );
      assert.ok((await subtitle(english)).startsWith(play), 'the hint under the subtitle');

      const finnish = await openAt(t, desktop, { touch: false, locale: 'fi-FI' });
      assert.match(await subtitle(finnish), /^hidden: Press J and K/);
      await finnish.click('#subtitles');
      assert.match(await subtitle(finnish), /^Press J and K/, 'shown on request');
      await finnish.reload();
      await expectPicture(finnish, suite.golden.title);
      assert.match(await subtitle(finnish), /^Press J and K/, 'the choice remembered');
      await finnish.click('#subtitles');
      assert.match(await subtitle(finnish), /^hidden: /);
    }
  );

  test(
    "the page's words in English, or in Finnish for a Finnish browser; the full-screen " + 'button',
    async (t) => {
      const cases = [
        { locale: 'en-GB', lang: 'en', button: 'Continue', label: /check number/ },
        { locale: 'fi-FI', lang: 'fi', button: 'Jatka', label: /tarkistusluku/ },
      ];
      for (const { locale, lang, button, label } of cases) {
        const page = await openAt(t, portrait, { locale });
        assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
        assert.equal(await page.textContent('#touch button[data-key=" "]'), button);
        assert.match(
          await page.evaluate(() => document.getElementById('terminal').labels[0].textContent),
          label,
          "the terminal's label says what it shows"
        );
      }

      const page = await openAt(t, desktop, { touch: false });
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
      assert.equal(await focused(page), 'body', 'the button gives the focus back');
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.keyboard.press('x');
      await page.keyboard.press('+');
      await page.keyboard.press('+');
      await expectPicture(page, suite.golden.play_120);
    }
  );
});
