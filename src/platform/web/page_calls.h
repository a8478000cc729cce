#pragma once

// What the machine asks of the page (web_library.js). The two waits yield to the browser
// (ASYNCIFY) and come back when their time has passed; the key wait also when a key comes.

#include <cstdint>

extern "C" {
// Sleeps `milliseconds`, or until the page is shown again after it was hidden.
void web_sleep(double milliseconds);
// Sleeps `milliseconds` (a negative number: no limit), or until a key comes (web_wake) or the
// page is shown again.
void web_wait_for_key(double milliseconds);
// Ends a key wait in progress.
void web_wake();
// Puts the RGBA picture on the canvas at the next animation frame; null: the starting screen,
// black.
void web_show(const std::uint32_t* rgba, int width, int height);
// The subtitle for what the page shows (UTF-8, lines apart by "\n"; may be empty), and
// whether the game is taking a name.
void web_subtitle(const char* utf8, int nameEntry);
// Whether the page is worked by touch (its touch controls are shown).
int web_touch_screen();
// Text for the terminal's text area, in UTF-8.
void web_terminal(const char* utf8, int length);
// Makes the files in storage persist in the browser (after a file is written whole).
void web_persist();
// The program has ended with this status.
void web_finish(int exitStatus);
// The key script the page was opened to watch (its bytes, `*length` of them, to be freed), or
// null.
char* web_watch_script(int* length);
// The replay to watch was malformed (the parser's words): the player's game starts instead.
void web_replay_refused(const char* utf8);
// How the replay watched stands: paused, its speed in quarters (4: x1), the lift shown (0
// before the first) of how many, whether it has played to its end, and how long it has taken
// to watch so far by its own pace (milliseconds, pauses left out).
void web_watch_state(int paused, int speedQuarters, int lift, int lifts, int ended,
                     double watchedMilliseconds);
// No game starts from the stored record (why, in UTF-8): the page keeps the stored one as it
// is, offers to reset it, and puts the default in its place for this page's games.
void web_record_damaged(const char* utf8);
// The stored record was edited outside the game, which stops on it: the page offers to reset
// it.
void web_record_tampered();
// A message for the page (a replay that could not be kept, say).
void web_say(const char* utf8);
}
