// The page's place on the screen: it fills the visual viewport (what stays visible while a
// device's keyboard is up), never scrolls, and goes to full screen on request.

(function () {
  'use strict';

  var root = document.documentElement;
  var viewport = window.visualViewport;

  function fit() {
    if (viewport) {
      root.style.setProperty('--viewport-height', viewport.height + 'px');
      root.style.setProperty('--viewport-top', viewport.offsetTop + 'px');
    }
    if (window.scrollX || window.scrollY) {
      window.scrollTo(0, 0);
    }
  }
  if (viewport) {
    viewport.addEventListener('resize', fit);
    viewport.addEventListener('scroll', fit);
  }
  window.addEventListener('scroll', fit);
  // Until the first picture the page's own fallbacks hold (the whole window, at its top): a
  // look at the viewport now would lay the page out before the game has started.
  Module.page.afterFirstPicture(fit);

  // Full screen; on a phone that allows it, turned to landscape while in full screen.
  var button = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) {
    button.hidden = true;
  }
  button.addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
      return;
    }
    root
      .requestFullscreen({ navigationUI: 'hide' })
      .then(function () {
        if (screen.orientation && screen.orientation.lock) {
          return screen.orientation.lock('landscape');
        }
      })
      .catch(function () {}); // refused, or no lock on this device: the page stays as it is
  });
})();
