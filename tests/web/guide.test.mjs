// What the page shows around the picture: the lift meter on the play screen and during a lift
// (its button remembered), the graph of a lift as it ends and gone at the next key, the English
// picture on and off (the canvas back to the golden), and the subtitle's words for the input.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  canvasColours,
  expectPicture,
  openGame,
  pictureDifference,
  servedBrowser,
} from './support.mjs';

const suite = servedBrowser(['title', 'play_50', 'attempt_50_lost']);

async function openAt(t, { touch = false, locale = 'en-US' } = {}) {
  const context = await suite.browser.newContext({ hasTouch: touch, isMobile: touch, locale });
  t.after(() => context.close());
  const page = await openGame(context, suite.server.url);
  t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
  await expectPicture(page, suite.golden.title);
  return page;
}

// From the title to the play screen at 50 kg (the default record's 100 kg, less 5 x 10).
async function toPlayScreenAt50(page) {
  await page.keyboard.press('x');
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('-');
  }
  await expectPicture(page, suite.golden.play_50);
}

// Waits until the meter shows `shows` ('weight', 'lift' or 'hidden'); the page reads it just
// after each picture.
const meterShows = (page, shows) =>
  page.waitForFunction(
    (shows) => {
      const meter = document.getElementById('meter');
      return (meter.hidden ? 'hidden' : meter.dataset.shows) === shows;
    },
    shows,
    { polling: 'raf' }
  );
const subtitle = (page) => page.$eval('#subtitle', (element) => element.textContent);

describe('the guide on the page', () => {
  test('the meter on the play screen and during a lift, then the graph of the lift', async (t) => {
    const page = await openAt(t);
    await toPlayScreenAt50(page);
    await meterShows(page, 'weight');
    const [meterBox, pictureBox] = await Promise.all(
      ['#meter', '#screen'].map((selector) =>
        page.$eval(selector, (element) => element.getBoundingClientRect().toJSON())
      )
    );
    assert.ok(
      meterBox.left >= pictureBox.left + pictureBox.width * 0.6 && meterBox.top >= pictureBox.top,
      `the meter clear of the game's rows at the left: ${JSON.stringify([meterBox, pictureBox])}`
    );
    const before = await page.textContent('#meter');
    assert.match(before, /50 kg/);
    assert.match(before, /Needs \d+\.\d a second/, 'the rate 50 kg needs');
    assert.match(before, /Your best 0\.0 a second/);
    assert.equal(await page.isVisible('#graph'), false);

    // Lost without a push: the bar sinks from where it starts to the floor.
    await page.keyboard.press('k');
    await meterShows(page, 'lift');
    const during = await page.textContent('#meter');
    assert.match(during, /Height \d+ % of the winning height/);
    assert.match(during, /Presses \d+\.\d a second/);
    assert.equal(await page.locator('#meter .meter-bar div').count(), 1, 'the bar');

    await expectPicture(page, suite.golden.attempt_50_lost);
    await page.waitForSelector('#graph:not([hidden]) svg');
    const graph = await page.$eval('#graph svg', (svg) => ({
      curves: Array.from(svg.querySelectorAll('polyline'), (line) => line.getAttribute('class')),
      points: svg.querySelector('polyline.height').getAttribute('points').trim().split(/\s+/)
        .length,
      texts: Array.from(svg.querySelectorAll('text'), (text) => text.textContent).join('|'),
    }));
    assert.deepEqual(graph.curves.sort(), ['height', 'rate']);
    assert.ok(graph.points > 10, `the height curve has ${graph.points} points`);
    for (const label of [/time \(s\)/, /50 kg/, /lost/]) {
      assert.match(graph.texts, label);
    }
    assert.equal(
      pictureDifference(await canvasColours(page), suite.golden.attempt_50_lost),
      null,
      'the picture untouched'
    );

    await meterShows(page, 'hidden'); // making way for the graph
    await page.keyboard.press(' ');
    await expectPicture(page, suite.golden.play_50);
    assert.equal(await page.isVisible('#graph'), false, 'gone at the next key');
    await meterShows(page, 'weight');
  });

  test('the meter button hides the meter, and the choice is remembered', async (t) => {
    const page = await openAt(t);
    await toPlayScreenAt50(page);
    await meterShows(page, 'weight');
    await page.click('#show-meter');
    await meterShows(page, 'hidden');
    assert.equal(await page.getAttribute('#show-meter', 'aria-pressed'), 'false');
    await page.reload();
    await page.waitForFunction(() => Number(document.getElementById('screen').dataset.frames) > 0);
    await toPlayScreenAt50(page);
    assert.equal(await page.getAttribute('#show-meter', 'aria-pressed'), 'false', 'remembered');
    await meterShows(page, 'hidden');
    await page.click('#show-meter');
    await meterShows(page, 'weight');
  });

  test('the English picture on and off; the canvas back to the golden', async (t) => {
    const page = await openAt(t);
    await toPlayScreenAt50(page);
    assert.equal(await page.getAttribute('#english', 'aria-pressed'), 'false', 'off at start');
    const frames = Number(await page.getAttribute('#screen', 'data-frames'));
    await page.click('#english');
    assert.equal(await page.getAttribute('#english', 'aria-pressed'), 'true');
    await page.waitForFunction(
      (before) => Number(document.getElementById('screen').dataset.frames) > before,
      frames
    );
    const english = await canvasColours(page);
    assert.notDeepEqual(english.pixels, suite.golden.play_50.pixels, 'texts in English');
    await page.keyboard.press('+'); // the game goes on under the English picture
    await page.keyboard.press('-');
    await page.click('#english');
    await expectPicture(page, suite.golden.play_50);
  });

  test('the subtitle tells of the English button once, and never in Finnish', async (t) => {
    const hint = /^The English button shows the picture in English\.\n/;
    const english = await openAt(t);
    assert.doesNotMatch(await subtitle(english), hint, 'not on the title');
    await toPlayScreenAt50(english);
    await english.waitForFunction(() =>
      /^The English button/.test(document.getElementById('subtitle').textContent)
    );
    assert.match(await subtitle(english), /\+ and - set the weight/, 'the screen still said');
    await english.keyboard.press('k');
    await expectPicture(english, suite.golden.attempt_50_lost);
    await english.keyboard.press(' ');
    await expectPicture(english, suite.golden.play_50);
    await meterShows(english, 'weight');
    assert.match(await subtitle(english), /\+ and - set the weight/);
    assert.doesNotMatch(await subtitle(english), hint, 'said once');

    const finnish = await openAt(t, { locale: 'fi-FI' });
    await toPlayScreenAt50(finnish);
    await meterShows(finnish, 'weight'); // the page has looked at the play screen
    assert.doesNotMatch(await subtitle(finnish), /English button/);
  });

  test('the title names the input in use: a click on a desktop, a tap on a phone', async (t) => {
    // (A controller's words: gamepads.test.mjs.)
    const cases = [
      { touch: false, says: /any other key \(or a click on the picture\) goes on/ },
      { touch: true, says: /any other button goes on/, never: /click|key/ },
    ];
    for (const { touch, says, never } of cases) {
      const page = await openAt(t, { touch });
      const words = await subtitle(page);
      assert.match(words, says, `touch: ${touch}`);
      if (never) {
        assert.doesNotMatch(words.split('\n').slice(1).join('\n'), never, `touch: ${touch}`);
      }
    }
  });
});
