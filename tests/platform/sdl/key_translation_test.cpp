/*
 * Gives translateKeyDown hand-made SDL key presses and checks which of three ways each one goes: a
 * key event for the program, nothing because the press is left to its text, or an action of the
 * window itself. No event queue is involved, so each press is judged by its symbol, modifiers and
 * scancode alone.
 */
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyEvent;
using platform::sdl::KeyMeaning;

// Builds a press from what a row names. The scancode stays unknown except for the keypad rows that
// pass one.
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym key{};
    key.sym = sym;
    key.mod = mod;
    key.scancode = scancode;
    return key;
}

TEST(KeyTranslation, PressesThatAreKeysOfTheirOwn) {
    struct Case {
        const char* name;
        SDL_Keysym key;
        // The character code, then the PC's scan code, which counts where the first is 0. Ctrl
        // with a letter gives the letter's place in the alphabet, so A is 1 and Z is 26, with or
        // without Shift. F10 is 68 but F11 jumps to 133, so the function keys are not one unbroken
        // run.
        KeyEvent event;
    };
    const Case cases[] = {
        {"Enter", keysym(SDLK_RETURN), {13, 0}},
        {"keypad Enter", keysym(SDLK_KP_ENTER), {13, 0}},
        {"Backspace", keysym(SDLK_BACKSPACE), {8, 0}},
        {"Esc", keysym(SDLK_ESCAPE), {27, 0}},
        {"Tab", keysym(SDLK_TAB), {9, 0}},
        {"Ctrl+A", keysym(SDLK_a, KMOD_LCTRL), {1, 0}},
        {"Ctrl+Shift+Z", keysym(SDLK_z, KMOD_RCTRL | KMOD_LSHIFT), {26, 0}},
        {"left", keysym(SDLK_LEFT), {0, 75}},
        {"right", keysym(SDLK_RIGHT), {0, 77}},
        {"up", keysym(SDLK_UP), {0, 72}},
        {"down", keysym(SDLK_DOWN), {0, 80}},
        {"Home", keysym(SDLK_HOME), {0, 71}},
        {"End", keysym(SDLK_END), {0, 79}},
        {"PgUp", keysym(SDLK_PAGEUP), {0, 73}},
        {"PgDn", keysym(SDLK_PAGEDOWN), {0, 81}},
        {"Ins", keysym(SDLK_INSERT), {0, 82}},
        {"Del", keysym(SDLK_DELETE), {0, 83}},
        {"F2", keysym(SDLK_F2), {0, 60}},
        {"F10", keysym(SDLK_F10), {0, 68}},
        {"F11", keysym(SDLK_F11), {0, 133}},
        {"F12", keysym(SDLK_F12), {0, 134}},
        {"Alt+Q", keysym(SDLK_q, KMOD_LALT), {0, 16}},
        {"Alt+J", keysym(SDLK_j, KMOD_LALT), {0, 36}},
        {"Alt+M", keysym(SDLK_m, KMOD_LALT | KMOD_LSHIFT), {0, 50}},
        {"keypad 4 without Num Lock", keysym(SDLK_KP_4, KMOD_NONE, SDL_SCANCODE_KP_4), {0, 75}},
        {"keypad . without Num Lock",
         keysym(SDLK_KP_PERIOD, KMOD_NONE, SDL_SCANCODE_KP_PERIOD),
         {0, 83}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto translated = platform::sdl::translateKeyDown(c.key);
        EXPECT_EQ(translated.meaning, KeyMeaning::Key);
        EXPECT_EQ(translated.key, c.event);
    }
}

// None does not mean the press is lost: a printable key arrives again as text, and reporting it
// here too would give it twice. Ctrl and Alt together count as AltGr, so Ctrl+Alt+E must not
// become Ctrl+E, which would be 5.
TEST(KeyTranslation, PressesLeftToTheirText) {
    const SDL_Keysym cases[] = {
        keysym(SDLK_j),
        keysym(SDLK_j, KMOD_LSHIFT),
        keysym(SDLK_SPACE),
        keysym(SDLK_PLUS),
        keysym(SDLK_KP_4, KMOD_NUM, SDL_SCANCODE_KP_4),  // Num Lock on: the digit is text
        keysym(SDLK_e, KMOD_LCTRL | KMOD_LALT),          // AltGr on some desktops
        keysym(SDLK_e, KMOD_RALT),                       // AltGr
        keysym(SDLK_LSHIFT, KMOD_LSHIFT),
    };
    for (const auto& key : cases) {
        // The trace shows the key code as a number, so rows that differ only in modifiers look
        // alike in a failure.
        SCOPED_TRACE(key.sym);
        EXPECT_EQ(platform::sdl::translateKeyDown(key).meaning, KeyMeaning::None);
    }
}

// Alt turns Enter from the key 13 into the full-screen switch. The right Alt does so as well,
// though with a letter it leaves the press to its text.
TEST(KeyTranslation, PressesForTheWindowNeverReachTheProgram) {
    EXPECT_EQ(platform::sdl::translateKeyDown(keysym(SDLK_PRINTSCREEN)).meaning,
              KeyMeaning::Screenshot);
    EXPECT_EQ(platform::sdl::translateKeyDown(keysym(SDLK_RETURN, KMOD_LALT)).meaning,
              KeyMeaning::ToggleFullscreen);
    EXPECT_EQ(platform::sdl::translateKeyDown(keysym(SDLK_KP_ENTER, KMOD_RALT)).meaning,
              KeyMeaning::ToggleFullscreen);
    EXPECT_EQ(platform::sdl::translateKeyDown(keysym(SDLK_F1)).meaning, KeyMeaning::ToggleHelp);
    EXPECT_EQ(platform::sdl::translateKeyDown(keysym(SDLK_F1, KMOD_LSHIFT)).meaning,
              KeyMeaning::ToggleHelp);
}

}  // namespace
