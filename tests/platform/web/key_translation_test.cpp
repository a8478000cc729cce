/*
 * Feeds browser keydown data (key name, physical code, modifiers) to translateKeyDown and checks
 * both halves of its answer: the KeyEvent, if there is one, and whether the browser's own action
 * is to be stopped. One table holds the expectations and a single loop runs them. A KeyEvent
 * carries either a character code with a zero second value, as for j, or a zero first value with a
 * key number, as 75 for the left arrow.
 */
#include "platform/web/key_translation.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyEvent;
using platform::web::Modifiers;
using platform::web::translateKeyDown;

// One keydown and what must come of it. The two results are independent: F1 gives no event and is
// still stopped, while Ctrl+A gives an event and is left to the browser as well.
struct Case {
    const char* key;
    const char* code;
    Modifiers modifiers;
    std::optional<KeyEvent> event;
    bool stopsDefault;
};

// Designated initializers must follow the order in which Modifiers declares its members, so a new
// combination has to keep shift before ctrl and ctrl before alt.
constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kMeta{.meta = true};
constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr Modifiers kAltGraph{.altGraph = true};

TEST(WebKeyTranslation, KeyDownGivesThePcKeyboardsEvent) {
    // With Ctrl, a letter's event follows from the physical code: KeyA gives 1 and KeyZ gives 26,
    // even where the layout types a Cyrillic letter. For the arrows the key name decides instead,
    // so Numpad4 reporting ArrowLeft is an arrow.
    const Case cases[] = {
        {"j", "KeyJ", kNone, KeyEvent{'j', 0}, true},
        {"K", "KeyK", kShift, KeyEvent{'K', 0}, true},
        {"+", "Equal", kShift, KeyEvent{'+', 0}, true},
        {"-", "Minus", kNone, KeyEvent{'-', 0}, true},
        {" ", "Space", kNone, KeyEvent{' ', 0}, true},
        {"\xC3\xA4", "Quote", kNone, KeyEvent{0x84, 0}, true},        // ä
        {"\xC3\x84", "Quote", kShift, KeyEvent{0x8E, 0}, true},       // Ä
        {"\xC3\xB6", "Semicolon", kNone, KeyEvent{0x94, 0}, true},    // ö
        {"\xC3\xA5", "BracketLeft", kNone, KeyEvent{0x86, 0}, true},  // å
        {"\xE2\x82\xAC", "KeyE", kAltGraph, std::nullopt, true},      // €: not in code page 437
        {"@", "Digit2", kCtrlAlt, KeyEvent{'@', 0}, true},            // AltGr as Ctrl+Alt
        {"Enter", "Enter", kNone, KeyEvent{13, 0}, true},
        {"Enter", "NumpadEnter", kNone, KeyEvent{13, 0}, true},
        {"Backspace", "Backspace", kNone, KeyEvent{8, 0}, true},
        {"Escape", "Escape", kNone, KeyEvent{27, 0}, true},
        {"Tab", "Tab", kNone, KeyEvent{9, 0}, true},
        // The names older browsers (Edge before 79, Firefox before 37) give these keys.
        {"Esc", "Escape", kNone, KeyEvent{27, 0}, true},
        {"Left", "ArrowLeft", kNone, KeyEvent{0, 75}, true},
        {"Right", "ArrowRight", kNone, KeyEvent{0, 77}, true},
        {"Up", "ArrowUp", kNone, KeyEvent{0, 72}, true},
        {"Down", "ArrowDown", kNone, KeyEvent{0, 80}, true},
        {"Del", "Delete", kNone, KeyEvent{0, 83}, true},
        {"a", "KeyA", kCtrl, KeyEvent{1, 0}, false},
        {"Z", "KeyZ", Modifiers{.shift = true, .ctrl = true}, KeyEvent{26, 0}, false},
        {"\xD1\x84", "KeyA", kCtrl, KeyEvent{1, 0}, false},  // a Cyrillic layout's key A
        {"ArrowLeft", "ArrowLeft", kNone, KeyEvent{0, 75}, true},
        {"ArrowRight", "ArrowRight", kNone, KeyEvent{0, 77}, true},
        {"ArrowUp", "ArrowUp", kNone, KeyEvent{0, 72}, true},
        {"ArrowDown", "ArrowDown", kNone, KeyEvent{0, 80}, true},
        {"ArrowLeft", "Numpad4", kNone, KeyEvent{0, 75}, true},  // keypad without Num Lock
        {"Home", "Home", kNone, KeyEvent{0, 71}, true},
        {"End", "End", kNone, KeyEvent{0, 79}, true},
        {"PageUp", "PageUp", kNone, KeyEvent{0, 73}, true},
        {"PageDown", "PageDown", kNone, KeyEvent{0, 81}, true},
        {"Insert", "Insert", kNone, KeyEvent{0, 82}, true},
        {"Delete", "Delete", kNone, KeyEvent{0, 83}, true},
        {"F1", "F1", kNone, std::nullopt, true},  // the page's help
        {"F2", "F2", kNone, KeyEvent{0, 60}, false},
        {"F10", "F10", kNone, KeyEvent{0, 68}, false},
        {"F11", "F11", kNone, KeyEvent{0, 133}, false},
        {"F12", "F12", kNone, KeyEvent{0, 134}, false},
        {"q", "KeyQ", kAlt, KeyEvent{0, 16}, false},
        {"M", "KeyM", Modifiers{.shift = true, .alt = true}, KeyEvent{0, 50}, false},
        {"\xC3\xA5", "KeyA", kAlt, KeyEvent{0x86, 0}, true},       // Option+A on a Mac types å
        {"ArrowLeft", "ArrowLeft", kAlt, KeyEvent{0, 75}, false},  // the browser's Back stays
        {"Tab", "Tab", kCtrl, KeyEvent{9, 0}, false},
        {"F13", "F13", kNone, std::nullopt, false},
        {"F0", "F0", kNone, std::nullopt, false},
        {"Dead", "BracketRight", kNone, std::nullopt, false},
        {"Process", "KeyA", kNone, std::nullopt, false},
        {"Unidentified", "", kNone, std::nullopt, false},
        {"Shift", "ShiftLeft", kShift, std::nullopt, false},
        {"r", "KeyR", kMeta, std::nullopt, false},
        {"+", "Equal", kCtrl, std::nullopt, false},  // the browser's zoom
    };
    for (const Case& c : cases) {
        // The code is part of the trace because a key name alone can be ambiguous: Enter comes
        // from both the main key and the keypad.
        SCOPED_TRACE(std::string(c.key) + " " + c.code);
        const auto translated = translateKeyDown(c.key, c.code, c.modifiers);
        // An empty optional equals only another empty one, so a row with nullopt fails if an event
        // of zeros comes back.
        EXPECT_EQ(translated.key, c.event);
        EXPECT_EQ(translated.stopsDefault, c.stopsDefault);
    }
}

}  // namespace
