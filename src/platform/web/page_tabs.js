// One tab plays at a time (the Web Locks API), so that no tab saves over a record that it
// never saw. A second tab says that the game is open in another one and offers to play here;
// the first then takes no more keys, finishes its save and lets the game go.

(function () {
  'use strict';

  var kLock = 'varstapunto-game';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(kLock) : null;
  var word = pageWords.word;
  var letGo = null; // lets the lock go, while this tab plays

  function play(start, options) {
    navigator.locks.request(kLock, options, function (lock) {
      if (!lock) {
        offerToPlayHere(start);
        return null;
      }
      start();
      return new Promise(function (resolve) {
        letGo = resolve;
      });
    });
  }

  function takeOver(start) {
    if (channel) {
      channel.postMessage('play-here');
    }
    play(start, {}); // waits until the other tab has let the game go
  }

  function offerToPlayHere(start) {
    Module.page.noFirstPicture(); // the page's other work goes on without the game
    var here = document.getElementById('again');
    Module.page.say(word('otherTab'));
    here.textContent = word('playHere');
    here.hidden = false;
    here.addEventListener(
      'click',
      function takeIt(event) {
        event.stopImmediatePropagation(); // not the reload of Play again
        here.removeEventListener('click', takeIt, true);
        here.hidden = true;
        Module.page.say('');
        takeOver(start);
      },
      true
    );
  }

  // The lock was asked for as the page began to load (index.html's pageStart).
  Module.page.whenThisTabPlays = function (start) {
    pageStart.lock.then(function (lock) {
      if (!lock) {
        start(); // a replay, or no locks (an insecure page, an old browser): no lock needed
      } else if (lock.held) {
        letGo = lock.release;
        start();
      } else {
        offerToPlayHere(start);
      }
    });
  };

  if (channel) {
    channel.addEventListener('message', function (event) {
      if (event.data !== 'play-here' || !letGo) {
        return;
      }
      var release = letGo;
      letGo = null;
      Module.page.stop(word('wentOn'), word('playHere'));
      history.replaceState({ takeOver: true }, ''); // "Play here" reloads and takes it back
      Module.page.settled().then(release);
    });
  }
})();
