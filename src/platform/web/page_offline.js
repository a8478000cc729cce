// The page as an installed app that plays offline: the service worker (sw.js, written by the
// build) keeps the page's files from the first visit on.

(function () {
  'use strict';

  if (!('serviceWorker' in navigator)) {
    return;
  }
  function register() {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      // The game plays on as it is; only the next visit needs the network again.
      console.warn('The page could not be kept for offline play: ' + error);
    });
  }
  // Once the page has loaded and the game shows its first picture: the worker's copies of
  // the page's files would compete with the game's start.
  Module.page.afterFirstPicture(function () {
    if (document.readyState === 'complete') {
      register();
    } else {
      window.addEventListener('load', register);
    }
  });
})();
