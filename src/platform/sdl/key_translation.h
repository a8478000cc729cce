#pragma once

// The desktop's key events turned into the key events of the PC's keyboard service.

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace platform::sdl {

// What a key press (not its text) means.
enum class KeyMeaning {
    None,              // nothing of its own: its text, if any, is the key
    Key,               // a key for the program
    ToggleFullscreen,  // Alt+Enter
    Screenshot,        // PrintScreen
    ToggleHelp,        // F1: the window's help box
};

struct TranslatedKey {
    KeyMeaning meaning = KeyMeaning::None;
    KeyEvent key;
};

// The meaning of a key going down: Enter 13, Backspace 8, Esc 27, Tab 9, Ctrl with a letter
// 1..26, extended keys (code 0 and the scan code), left Alt with a letter (0 and the
// letter's scan code). Characters come as text instead (translateText). A press that means
// something here must not also be taken from its text.
TranslatedKey translateKeyDown(const SDL_Keysym& pressed);

}  // namespace platform::sdl
