// The page as an installed app that plays offline: the service worker (sw.js, written by the
// build) keeps the page's files from the first visit on.

(function () {
  'use strict';

  if (!('serviceWorker' in navigator)) {
    return;
  }
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      // The game plays on as it is; only the next visit needs the network again.
      console.warn('The page could not be kept for offline play: ' + error);
    });
  });
})();
