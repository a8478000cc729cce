#pragma once

// The browser's key events (KeyboardEvent.key and .code) turned into the key events of the
// PC's keyboard service.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace platform::web {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool altGraph = false;
};

struct BrowserKey {
    std::optional<KeyEvent> key;  // the key for the program, if the press is one
    // The page's own use of the press (scrolling, moving the focus, going back) is stopped.
    bool stopsDefault = false;
};

// A key going down: a character of `key` in code page 437 (dropped when it has none), Enter
// 13, Backspace 8, Esc 27, Tab 9, Ctrl with a letter 1..26, extended keys as code 0 and the
// scan code (arrows, Home, End, PgUp, PgDn, Ins, Del, F2..F12, Alt with a letter). F1 is the
// page's help, no key. Dead keys and input methods give nothing here: their text comes
// through translateText.
BrowserKey translateKeyDown(std::string_view key, std::string_view code, Modifiers modifiers);

}  // namespace platform::web
