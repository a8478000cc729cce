#pragma once

// The rules that turn a desktop's key presses into the keys of the PC's keyboard service,
// shared by every desktop platform: each names its own key codes as a DesktopKey and leaves
// the rest to these rules. Characters come as typed text instead (translateText).

#include <cstdint>

#include "platform/machine.h"

namespace platform {

enum class DesktopKey : std::uint8_t {
    Other,
    Enter,
    KeypadEnter,
    Backspace,
    Escape,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Function,  // number 1 .. 12
    Letter,    // number 0 .. 25, a .. z
    Keypad,    // number 0 .. 9 for the digits, 10 for the point
    PrintScreen,
};

struct DesktopKeyPress {
    DesktopKey key = DesktopKey::Other;
    int number = 0;
    bool ctrl = false;
    bool leftAlt = false;
    bool anyAlt = false;
    bool numLock = true;
};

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
// 1..26, extended keys (code 0 and the scan code; the keypad's while Num Lock is off), left
// Alt with a letter (0 and the letter's scan code). A press that means something here must
// not also be taken from its text.
TranslatedKey translateKeyPress(const DesktopKeyPress& pressed);

}  // namespace platform
