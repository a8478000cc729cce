// What the page shows around the picture from the program's guide: the lift meter (#meter,
// turned on and off by its button, remembered), the graph of each lift as it ends (#graph,
// gone at the next key) and the English picture (#english: the game's texts in English in
// place; off at start, and the subtitle says once what the button does outside Finnish).
// Everything is read when a picture comes: an idle page does nothing more.

(function () {
  'use strict';

  var meter = document.getElementById('meter');
  var meterButton = document.getElementById('show-meter');
  var graph = document.getElementById('graph');
  var english = document.getElementById('english');
  var kStoredMeter = 'varstapunto.meter';
  var kStoredEnglishTold = 'varstapunto.english-told';

  var words = pageWords.finnish
    ? {
        meter: 'Mittari',
        english: 'Englanniksi',
        height: 'Korkeus',
        ofWinning: '%1 % voittavasta',
        rate: 'Painalluksia',
        perSecond: '%1 / s',
        needs: 'Tarvitaan',
        noRate: 'ei mikään tasainen tahti',
        best: 'Paras',
        weight: '%1 kg',
      }
    : {
        meter: 'Meter',
        english: 'English',
        height: 'Height',
        ofWinning: '%1 % of the winning height',
        rate: 'Presses',
        perSecond: '%1 a second',
        needs: 'Needs',
        noRate: 'no steady rate wins it',
        best: 'Your best',
        weight: '%1 kg',
      };
  var englishHint = 'The English button shows the picture in English.';

  function word(name, detail) {
    return words[name].replace('%1', detail === undefined ? '' : String(detail));
  }

  function stored(key) {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      return null; // no storage: the default
    }
  }

  function store(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (error) {
      // Not remembered; the choice holds for this page.
    }
  }

  meterButton.textContent = word('meter');
  english.textContent = word('english');

  // --- The meter ---
  var meterOn = true; // until the stored choice is read (below)
  var lastReading = null;

  function rate(value) {
    return word('perSecond', value.toFixed(1));
  }

  function row(label, value) {
    var line = document.createElement('div');
    var name = document.createElement('span');
    var figure = document.createElement('b');
    name.textContent = label + ' ';
    figure.textContent = value;
    line.append(name, figure);
    return line;
  }

  function drawMeter(reading) {
    meter.dataset.shows = reading.shows;
    // The graph, while it shows, tells the lift: the meter makes way for it.
    meter.hidden = !meterOn || reading.shows === 'nothing' || !graph.hidden;
    if (meter.hidden) {
      return;
    }
    var needs =
      reading.neededRate > 0
        ? rate(reading.neededRate)
        : reading.rateKnown
          ? word('noRate')
          : '\u2026';
    var rows = [row(word('weight', reading.weightKg), '')];
    if (reading.shows === 'lift') {
      var share = reading.winningHeight > 0 ? reading.height / reading.winningHeight : 0;
      share = Math.max(0, Math.min(1, share));
      var bar = document.createElement('div');
      bar.className = 'meter-bar';
      var fill = document.createElement('div');
      fill.style.height = (share * 100).toFixed(1) + '%';
      bar.append(fill);
      rows.push(
        bar,
        row(word('height'), word('ofWinning', Math.round(share * 100))),
        row(word('rate'), rate(reading.pressRate))
      );
    }
    rows.push(row(word('needs'), needs), row(word('best'), rate(reading.bestRate)));
    meter.replaceChildren.apply(meter, rows);
  }

  meterButton.setAttribute('aria-pressed', meterOn ? 'true' : 'false');
  var meterChosen = false; // here, before the stored choice was read
  meterButton.addEventListener('click', function () {
    meterChosen = true;
    meterOn = !meterOn;
    meterButton.setAttribute('aria-pressed', meterOn ? 'true' : 'false');
    store(kStoredMeter, meterOn ? 'on' : 'off');
    if (lastReading) {
      drawMeter(lastReading);
    }
  });

  // --- The graph of the lift just over ---
  var liftsGraphed = -1; // the lifts over when the page last looked (-1: not yet)

  function showGraph() {
    var ended = Module._web_lifts_ended();
    if (liftsGraphed >= 0 && ended > liftsGraphed) {
      var svg = new DOMParser().parseFromString(
        UTF8ToString(Module._web_lift_graph()),
        'image/svg+xml'
      ).documentElement;
      if (svg.nodeName === 'svg') {
        graph.replaceChildren(document.importNode(svg, true));
        graph.hidden = false;
      }
    }
    liftsGraphed = ended;
  }

  // --- The English picture ---
  // Outside Finnish the subtitle of the first play screen says what the button does, once
  // (the screen's own lines under it), unless the button has been used.
  var englishOn = false;
  var englishTold = pageWords.finnish; // or told before, as read below
  var telling = false; // the subtitle says it now
  var lastSubtitle = { text: '', nameEntry: false };

  function told() {
    englishTold = true;
    store(kStoredEnglishTold, 'yes');
  }

  english.setAttribute('aria-pressed', 'false');
  english.addEventListener('click', function () {
    englishOn = !englishOn;
    english.setAttribute('aria-pressed', englishOn ? 'true' : 'false');
    if (!englishTold) {
      told();
      telling = false;
      sayHint();
    }
    if (Module.page.running()) {
      Module._web_english(englishOn ? 1 : 0);
    }
  });

  // The stored choices, read once the first picture is shown: the first look at the browser's
  // storage waits on the browser, and neither shows before a play screen. A choice made on the
  // page before holds.
  Module.page.afterFirstPicture(function () {
    if (!meterChosen) {
      meterOn = stored(kStoredMeter) !== 'off';
      meterButton.setAttribute('aria-pressed', meterOn ? 'true' : 'false');
    }
    englishTold = englishTold || stored(kStoredEnglishTold) === 'yes';
  });

  // --- Hooks into the page ---
  // The program is asked only once the call that brought a picture or a subtitle has
  // returned: a needed rate's search runs a game of its own, never inside the page's game.
  var subtitle = Module.page.subtitle;
  var looking = false;

  function sayHint() {
    var text = lastSubtitle.text;
    subtitle(telling && text ? englishHint + '\n' + text : text, lastSubtitle.nameEntry);
  }

  // Each reading off a lift takes the search of a needed rate not yet known a lift further
  // (a few milliseconds): the page reads again until it is over, the picture standing still.
  function look() {
    looking = false;
    if (!Module.page.running()) {
      return;
    }
    lastReading = JSON.parse(UTF8ToString(Module._web_meter()));
    var lifting = lastReading.shows === 'lift' && !lastReading.over;
    if (lastReading.shows !== 'nothing' && !lifting && !lastReading.rateKnown) {
      lookSoon();
    }
    showGraph();
    drawMeter(lastReading);
    var onPlayScreen = lastReading.shows === 'weight';
    if (telling !== (onPlayScreen && !englishTold)) {
      if (telling) {
        told();
      }
      telling = onPlayScreen && !englishTold;
      sayHint();
    }
  }

  function lookSoon() {
    if (!looking) {
      looking = true;
      setTimeout(look);
    }
  }

  Module.page.subtitle = function (text, nameEntry) {
    lastSubtitle = { text: text, nameEntry: nameEntry };
    sayHint();
    lookSoon();
  };

  var show = Module.page.show;
  Module.page.show = function (rgba, width, height) {
    show(rgba, width, height);
    lookSoon();
  };

  var keyCame = Module.page.keyCame;
  Module.page.keyCame = function () {
    if (!graph.hidden) {
      graph.hidden = true;
      if (lastReading) {
        drawMeter(lastReading);
      }
    }
    keyCame();
  };
})();
