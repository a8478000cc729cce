// The calls the machine makes to the page (see page_calls.h). The page's own part is
// page.js, which sets up Module.page before the program starts.

mergeInto(LibraryManager.library, {
  web_sleep__sig: 'vd',
  web_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(milliseconds, false, wakeUp);
    });
  },

  web_wait_for_key__sig: 'vd',
  web_wait_for_key: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      // No limit: the page sets no timer, and only a key or the page shown again wakes it.
      Module.page.sleep(milliseconds < 0 ? Infinity : milliseconds, true, wakeUp);
    });
  },

  web_wake__sig: 'v',
  web_wake: function () {
    Module.page.keyCame();
  },

  web_show__sig: 'viii',
  web_show: function (rgba, width, height) {
    Module.page.show(rgba, width, height);
  },

  web_subtitle__sig: 'vii',
  web_subtitle: function (utf8, nameEntry) {
    Module.page.subtitle(UTF8ToString(utf8), nameEntry !== 0);
  },

  web_touch_screen__sig: 'i',
  web_touch_screen: function () {
    return document.body.classList.contains('touch') ? 1 : 0;
  },

  web_terminal__sig: 'vii',
  web_terminal: function (utf8, length) {
    Module.page.terminal(UTF8ToString(utf8, length));
  },

  web_persist__sig: 'v',
  web_persist: function () {
    Module.page.persist();
  },

  web_finish__sig: 'vi',
  web_finish: function (exitStatus) {
    Module.page.finished(exitStatus);
  },

  web_watch_script__sig: 'ii',
  web_watch_script__deps: ['malloc'],
  web_watch_script: function (length) {
    var bytes = Module.replays && Module.replays.watchText();
    if (!bytes) {
      return 0;
    }
    var copy = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, copy);
    HEAP32[length >> 2] = bytes.length;
    return copy;
  },

  web_record_tampered__sig: 'v',
  web_record_tampered: function () {
    Module.page.recordTampered();
  },

  web_record_damaged__sig: 'vi',
  web_record_damaged: function (utf8) {
    Module.page.recordDamaged(UTF8ToString(utf8));
  },

  web_replay_refused__sig: 'vi',
  web_replay_refused: function (utf8) {
    Module.replays.refused(UTF8ToString(utf8));
  },

  web_watch_state__sig: 'viiiiid',
  web_watch_state: function (paused, speedQuarters, lift, lifts, ended, watched) {
    Module.replays.watchState({
      paused: paused !== 0,
      speed: speedQuarters / 4,
      lift: lift,
      lifts: lifts,
      ended: ended !== 0,
      watched: watched,
    });
  },

  web_say__sig: 'vi',
  web_say: function (utf8) {
    Module.page.say(UTF8ToString(utf8));
  },

  // A file's flush would write the whole storage, the temporary file of a save and the old
  // record included: the machine persists the storage itself once the new record is in place.
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    return 0;
  },
});
