/*
 * Puts an SDL key press into the desktop-neutral form that translateKeyPress takes. pressOf fills
 * in the modifiers first, then tries the named keys, the function keys, the keypad and the letters
 * in that order and stops at the first match. What the press means is decided in
 * translateKeyPress, so this code holds no key rules of its own. Nothing is kept between calls.
 */
#include "platform/sdl/key_translation.h"

#include <utility>

namespace platform::sdl {
namespace {

// The desktop's name of a key press.
DesktopKeyPress pressOf(const SDL_Keysym& pressed) {
    static constexpr std::pair<SDL_Keycode, DesktopKey> kKeys[] = {
        {SDLK_RETURN, DesktopKey::Enter},
        {SDLK_KP_ENTER, DesktopKey::KeypadEnter},
        {SDLK_BACKSPACE, DesktopKey::Backspace},
        {SDLK_ESCAPE, DesktopKey::Escape},
        {SDLK_TAB, DesktopKey::Tab},
        {SDLK_LEFT, DesktopKey::Left},
        {SDLK_RIGHT, DesktopKey::Right},
        {SDLK_UP, DesktopKey::Up},
        {SDLK_DOWN, DesktopKey::Down},
        {SDLK_HOME, DesktopKey::Home},
        {SDLK_END, DesktopKey::End},
        {SDLK_PAGEUP, DesktopKey::PageUp},
        {SDLK_PAGEDOWN, DesktopKey::PageDown},
        {SDLK_INSERT, DesktopKey::Insert},
        {SDLK_DELETE, DesktopKey::Delete},
        {SDLK_PRINTSCREEN, DesktopKey::PrintScreen},
    };
    static constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2,  SDLK_F3,  SDLK_F4,
                                                    SDLK_F5, SDLK_F6,  SDLK_F7,  SDLK_F8,
                                                    SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    // Compared by scancode, the place on the keyboard, while the other tables go by keycode. The
    // order matters, because the index becomes the key's number: 0 to 9 are the digits and 10 is
    // the period.
    static constexpr SDL_Scancode kKeypad[] = {
        SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,     SDL_SCANCODE_KP_3,
        SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6,     SDL_SCANCODE_KP_7,
        SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_PERIOD};
    DesktopKeyPress press;
    // Set before the searches so that each early return below carries them too. Right Alt alone
    // gives anyAlt without leftAlt, as KMOD_ALT covers both keys.
    press.ctrl = (pressed.mod & KMOD_CTRL) != 0;
    press.leftAlt = (pressed.mod & KMOD_LALT) != 0;
    press.anyAlt = (pressed.mod & KMOD_ALT) != 0;
    press.numLock = (pressed.mod & KMOD_NUM) != 0;
    for (const auto& [sym, key] : kKeys) {
        if (sym == pressed.sym) {
            press.key = key;
            return press;
        }
    }
    for (int n = 0; n < 12; ++n) {
        if (kFunctionKeys[n] == pressed.sym) {
            press.key = DesktopKey::Function;
            // The table starts at F1, so index 0 gives 1 and index 11 gives 12.
            press.number = n + 1;
            return press;
        }
    }
    for (int n = 0; n < 11; ++n) {
        if (kKeypad[n] == pressed.scancode) {
            press.key = DesktopKey::Keypad;
            press.number = n;
            return press;
        }
    }
    // SDL's letter keycodes are the lower-case ASCII codes, with or without Shift, so C gives 2. A
    // key found nowhere keeps the key that DesktopKeyPress starts with, and its modifiers.
    if (pressed.sym >= SDLK_a && pressed.sym <= SDLK_z) {
        press.key = DesktopKey::Letter;
        press.number = pressed.sym - SDLK_a;
    }
    return press;
}

}  // namespace

TranslatedKey translateKeyDown(const SDL_Keysym& pressed) {
    return translateKeyPress(pressOf(pressed));
}

}  // namespace platform::sdl
