#include "platform/sdl/key_translation.h"

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace platform::sdl {
namespace {

constexpr KeyEvent character(std::uint8_t code) {
    return KeyEvent{code, 0};
}
using scan::extended;

std::optional<KeyEvent> extendedKey(SDL_Keycode sym) {
    static constexpr std::pair<SDL_Keycode, std::uint8_t> kKeys[] = {
        {SDLK_LEFT, scan::kLeft},
        {SDLK_RIGHT, scan::kRight},
        {SDLK_UP, scan::kUp},
        {SDLK_DOWN, scan::kDown},
        {SDLK_HOME, scan::kHome},
        {SDLK_END, scan::kEnd},
        {SDLK_PAGEUP, scan::kPageUp},
        {SDLK_PAGEDOWN, scan::kPageDown},
        {SDLK_INSERT, scan::kInsert},
        {SDLK_DELETE, scan::kDelete},
        {SDLK_F2, scan::functionKey(2)},
        {SDLK_F3, scan::functionKey(3)},
        {SDLK_F4, scan::functionKey(4)},
        {SDLK_F5, scan::functionKey(5)},
        {SDLK_F6, scan::functionKey(6)},
        {SDLK_F7, scan::functionKey(7)},
        {SDLK_F8, scan::functionKey(8)},
        {SDLK_F9, scan::functionKey(9)},
        {SDLK_F10, scan::functionKey(10)},
        {SDLK_F11, scan::functionKey(11)},
        {SDLK_F12, scan::functionKey(12)},
    };
    for (const auto& [key, scan] : kKeys) {
        if (key == sym) {
            return extended(scan);
        }
    }
    return std::nullopt;
}

// The keypad's second meanings, while Num Lock is off.
std::optional<KeyEvent> keypadKey(SDL_Scancode code) {
    static constexpr std::pair<SDL_Scancode, std::uint8_t> kKeys[] = {
        {SDL_SCANCODE_KP_4, scan::kLeft},   {SDL_SCANCODE_KP_6, scan::kRight},
        {SDL_SCANCODE_KP_8, scan::kUp},     {SDL_SCANCODE_KP_2, scan::kDown},
        {SDL_SCANCODE_KP_7, scan::kHome},   {SDL_SCANCODE_KP_1, scan::kEnd},
        {SDL_SCANCODE_KP_9, scan::kPageUp}, {SDL_SCANCODE_KP_3, scan::kPageDown},
        {SDL_SCANCODE_KP_0, scan::kInsert}, {SDL_SCANCODE_KP_PERIOD, scan::kDelete},
    };
    for (const auto& [key, scan] : kKeys) {
        if (key == code) {
            return extended(scan);
        }
    }
    return std::nullopt;
}

TranslatedKey key(KeyEvent event) {
    return {KeyMeaning::Key, event};
}

}  // namespace

TranslatedKey translateKeyDown(const SDL_Keysym& pressed) {
    const SDL_Keycode sym = pressed.sym;
    const bool ctrl = (pressed.mod & KMOD_CTRL) != 0;
    const bool leftAlt = (pressed.mod & KMOD_LALT) != 0;
    const bool anyAlt = (pressed.mod & KMOD_ALT) != 0;
    const bool letter = sym >= SDLK_a && sym <= SDLK_z;

    if (sym == SDLK_PRINTSCREEN) {
        return {KeyMeaning::Screenshot, {}};
    }
    if (sym == SDLK_F1) {
        return {KeyMeaning::ToggleHelp, {}};
    }
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && anyAlt && !ctrl) {
        return {KeyMeaning::ToggleFullscreen, {}};
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key(character(13));
        case SDLK_BACKSPACE:
            return key(character(8));
        case SDLK_ESCAPE:
            return key(character(27));
        case SDLK_TAB:
            return key(character(9));
        default:
            break;
    }
    if (const auto event = extendedKey(sym)) {
        return key(*event);
    }
    if ((pressed.mod & KMOD_NUM) == 0) {
        if (const auto event = keypadKey(pressed.scancode)) {
            return key(*event);
        }
    }
    // Ctrl and Alt together stand for AltGr on some desktops: the text decides then.
    if (letter && ctrl && !anyAlt) {
        return key(character(static_cast<std::uint8_t>(sym - SDLK_a + 1)));
    }
    if (letter && leftAlt && !ctrl) {
        return key(extended(scan::kLetters[sym - SDLK_a]));
    }
    return {};
}

}  // namespace platform::sdl
