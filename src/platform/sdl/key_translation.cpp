#include "platform/sdl/key_translation.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

// The PC's scan codes of the letters a to z.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

constexpr KeyEvent character(std::uint8_t code) {
    return KeyEvent{code, 0};
}
constexpr KeyEvent extended(std::uint8_t scan) {
    return KeyEvent{0, scan};
}

std::optional<KeyEvent> extendedKey(SDL_Keycode sym) {
    static constexpr std::pair<SDL_Keycode, std::uint8_t> kKeys[] = {
        {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},  {SDLK_UP, 72},     {SDLK_DOWN, 80},
        {SDLK_HOME, 71},   {SDLK_END, 79},    {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81},
        {SDLK_INSERT, 82}, {SDLK_DELETE, 83}, {SDLK_F1, 59},     {SDLK_F2, 60},
        {SDLK_F3, 61},     {SDLK_F4, 62},     {SDLK_F5, 63},     {SDLK_F6, 64},
        {SDLK_F7, 65},     {SDLK_F8, 66},     {SDLK_F9, 67},     {SDLK_F10, 68},
        {SDLK_F11, 133},   {SDLK_F12, 134},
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
        {SDL_SCANCODE_KP_4, 75},      {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_8, 72},
        {SDL_SCANCODE_KP_2, 80},      {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_1, 79},
        {SDL_SCANCODE_KP_9, 73},      {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83},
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
        return key(extended(kLetterScanCodes[sym - SDLK_a]));
    }
    return {};
}

std::vector<KeyEvent> translateText(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    // One character at a time, so that a character code page 437 lacks drops alone.
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = start + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const std::string_view one = utf8.substr(start, end - start);
        // Control characters come from key presses, never from text.
        const auto first = static_cast<unsigned char>(one[0]);
        const bool control = one.size() == 1 && (first < 32 || first == 127);
        if (const auto code = utf8ToCp437(one); code && !control) {
            keys.push_back(character(static_cast<std::uint8_t>((*code)[0])));
        }
        start = end;
    }
    return keys;
}

}  // namespace platform::sdl
