// The page's own words, in English or, for a browser that prefers Finnish, in Finnish.
// The game's picture keeps its own Finnish texts either way. Runs first of the page's parts.

var pageWords = (function () {
  'use strict';

  var preferred = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  var finnish = /^fi\b/i.test(preferred);

  var words = {
    en: {
      continue: 'Continue',
      again: 'Play again',
      subtitles: 'Subtitles',
      fullscreen: 'Full screen',
      screenshot: 'Screenshot',
      name: 'Name',
      terminal:
        'What the program printed, as on the DOS screen it was started from ' +
        "(the number at start is the record's check number):",
      ended: 'The game has ended.',
      endedWithStatus: 'The game has ended (status %1).',
      stopped: 'The game stopped: %1',
      noScreenshot: 'The screenshot could not be made (%1).',
      otherTab: 'The game is open in another tab.',
      wentOn: 'The game went on in another tab.',
      playHere: 'Play here',
      reset: 'Reset the record',
      resetAsk:
        'Replace the stored record with the default one (100 kg by Matti)? The ' +
        'record stored now is lost.',
      damaged:
        'The record stored in the browser is damaged (%1). The game plays from the ' +
        'default record and leaves the stored one as it is; "Reset the record" ' +
        'replaces it with the default.',
      aFolder: 'a folder stands in its place',
      notAFile: 'it is not a file',
      empty: 'it is empty',
      unreadable: "the storage's contents could not be read: %1",
      notReset: 'The record could not be reset (%1).',
      notRead:
        "The browser's storage could not be read (%1): the record lasts only as long as this page.",
      tampered:
        'The record stored in the browser was changed outside the game, which stops on it. ' +
        '"Reset the record" replaces it with the default.',
      notSaved:
        "The record could not be saved in the browser's storage (%1): it is lost " +
        'when this page closes.',
      helpHeading: 'VARSTAPUNTO: help (F1 closes it)',
      helpPage:
        'The page: F1 shows and hides this help. Tab goes along the buttons under the ' +
        'picture, and Enter or Space presses the one it is on; every other key is the ' +
        "game's. A click or a tap on the picture is the space bar.",
      close: 'Close',
      printed: 'What the program printed',
      about:
        'VARSTAPUNTO: a small Finnish weightlifting game for DOS, in the browser. Press J ' +
        'and K in turn to lift the weight.',
      saveReplay: 'Save replay',
      share: 'Share this lift',
      watchRecord: 'Watch the record lift',
      watchFile: 'Watch a replay file',
      play: 'Play',
      watching:
        'Space pauses, 1 2 4 set the speed, 0 half speed, \u2190 \u2192 the lift, Home again, ' +
        'Esc stops. Your own record is not touched.',
      badReplay: 'This replay cannot be watched: %1',
      badLink:
        'This link is damaged or cut short: its replay cannot be watched. The game ' +
        'below is your own.',
      tooLong: 'it is longer than %1 MiB, the most a replay on the page may be',
      shared: 'A link to this lift (copied):',
      replay: 'Replay',
      liftOf: 'lift %1 of %2',
      paused: 'paused',
      replayOver: 'the end',
      replayDone: 'The replay is over. Your own record is not touched.',
      pause: 'Pause',
      goOn: 'Go on',
      speed: 'Speed %1',
      prevLift: '\u25c0 Lift',
      nextLift: 'Lift \u25b6',
      watchAgain: 'Watch again',
      more: 'Replays',
      helpReplay:
        'A replay: Space pauses it and goes on, 1, 2 and 4 set the speed x1, x2, x4 and 0 half ' +
        'speed, Left and Right go to the previous and the next lift, Home starts it again and ' +
        'Esc stops it. The buttons under the picture do the same.',
    },
    fi: {
      continue: 'Jatka',
      again: 'Pelaa uudestaan',
      subtitles: 'Tekstitys',
      fullscreen: 'Koko näyttö',
      screenshot: 'Kuvakaappaus',
      name: 'Nimi',
      terminal:
        'Mitä ohjelma tulosti, kuten DOS-ruudulle, jolta se käynnistettiin ' +
        '(alun luku on ennätyksen tarkistusluku):',
      ended: 'Peli on päättynyt.',
      endedWithStatus: 'Peli on päättynyt (tila %1).',
      stopped: 'Peli pysähtyi: %1',
      noScreenshot: 'Kuvakaappausta ei voitu tehdä (%1).',
      otherTab: 'Peli on auki toisessa välilehdessä.',
      wentOn: 'Peli jatkui toisessa välilehdessä.',
      playHere: 'Pelaa tässä',
      reset: 'Palauta ennätys',
      resetAsk:
        'Korvataanko tallennettu ennätys oletusennätyksellä (100 kg, Matti)? Nyt ' +
        'tallennettu ennätys katoaa.',
      damaged:
        'Selaimeen tallennettu ennätys on vioittunut (%1). Peli alkaa ' +
        'oletusennätyksestä ja jättää tallennetun ennalleen; "Palauta ennätys" ' +
        'korvaa sen oletusennätyksellä.',
      aFolder: 'sen paikalla on kansio',
      notAFile: 'se ei ole tiedosto',
      empty: 'se on tyhjä',
      unreadable: 'tallennustilan sisältöä ei voitu lukea: %1',
      notReset: 'Ennätystä ei voitu palauttaa (%1).',
      notRead: 'Selaimen tallennustilaa ei voitu lukea (%1): ennätys säilyy vain tämän sivun ajan.',
      tampered:
        'Selaimeen tallennettua ennätystä on muutettu pelin ulkopuolella, eikä peli jatku ' +
        'siitä. "Palauta ennätys" korvaa sen oletusennätyksellä.',
      notSaved:
        'Ennätystä ei voitu tallentaa selaimen tallennustilaan (%1): se katoaa, kun ' +
        'tämä sivu suljetaan.',
      helpHeading: 'VARSTAPUNTO: ohje (F1 sulkee sen)',
      helpPage:
        'Sivu: F1 näyttää ja piilottaa tämän ohjeen. Sarkain kulkee kuvan alla olevien ' +
        'painikkeiden läpi, ja Enter tai välilyönti painaa sitä, jolla se on; kaikki muut ' +
        'näppäimet ovat pelin. Napsautus tai napautus kuvaan on välilyönti.',
      close: 'Sulje',
      printed: 'Mitä ohjelma tulosti',
      about:
        'VARSTAPUNTO: pieni suomalainen DOS-painonnostopeli selaimessa. Rämpytä J- ja ' +
        'K-nappeja vuorotellen, niin paino nousee.',
      saveReplay: 'Tallenna uusinta',
      share: 'Jaa tämä nosto',
      watchRecord: 'Katso ennätysnosto',
      watchFile: 'Katso uusintatiedosto',
      play: 'Pelaa',
      watching:
        'Välilyönti tauko, 1 2 4 nopeus, 0 puolet, \u2190 \u2192 nosto, Home alusta, Esc ' +
        'lopettaa. Omaa ennätystäsi ei muuteta.',
      badReplay: 'Tätä uusintaa ei voi katsoa: %1',
      badLink:
        'Tämä linkki on vioittunut tai katkennut: sen uusintaa ei voi katsoa. ' +
        'Alla on oma pelisi.',
      tooLong: 'se on pidempi kuin %1 MiB, pisin uusinta, jonka sivu ottaa',
      shared: 'Linkki tähän nostoon (kopioitu):',
      replay: 'Uusinta',
      liftOf: 'nosto %1/%2',
      paused: 'tauko',
      replayOver: 'loppu',
      replayDone: 'Uusinta on loppu. Omaa ennätystäsi ei muuteta.',
      pause: 'Tauko',
      goOn: 'Jatka',
      speed: 'Nopeus %1',
      prevLift: '\u25c0 Nosto',
      nextLift: 'Nosto \u25b6',
      watchAgain: 'Katso uudelleen',
      more: 'Uusinnat',
      helpReplay:
        'Uusinta: välilyönti pysäyttää ja jatkaa, 1, 2 ja 4 asettavat nopeuden x1, x2, x4 ja 0 ' +
        'puolet, vasen ja oikea nuoli siirtävät edelliseen ja seuraavaan nostoon, Home aloittaa ' +
        'alusta ja Esc lopettaa. Kuvan alla olevat painikkeet tekevät saman.',
    },
  }[finnish ? 'fi' : 'en'];

  // The word `name`, with %1 replaced by `detail`.
  function word(name, detail) {
    return words[name].replace('%1', detail === undefined ? '' : String(detail));
  }

  document.documentElement.lang = finnish ? 'fi' : 'en';
  Array.prototype.forEach.call(document.querySelectorAll('[data-word]'), function (element) {
    element.textContent = word(element.dataset.word);
  });
  document.getElementById('keys').setAttribute('aria-label', word('name'));

  return { finnish: finnish, word: word };
})();
