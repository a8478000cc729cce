#include "platform/web/key_translation.h"

#include <utility>

#include "platform/control_keys.h"
#include "platform/cp437.h"
#include "platform/scan_codes.h"
#include "platform/typed_text.h"

namespace platform::web {
namespace {

constexpr KeyEvent character(std::uint8_t code) {
    return KeyEvent{code, 0};
}
using scan::extended;

std::optional<KeyEvent> namedKey(std::string_view key) {
    static constexpr std::pair<std::string_view, KeyEvent> kKeys[] = {
        {"Enter", character(control::kEnter)},   {"Backspace", character(control::kBackspace)},
        {"Escape", character(control::kEscape)}, {"Esc", character(control::kEscape)},
        {"Tab", character(control::kTab)},       {"ArrowLeft", extended(scan::kLeft)},
        {"ArrowRight", extended(scan::kRight)},  {"ArrowUp", extended(scan::kUp)},
        {"ArrowDown", extended(scan::kDown)},    {"Left", extended(scan::kLeft)},
        {"Right", extended(scan::kRight)},       {"Up", extended(scan::kUp)},
        {"Down", extended(scan::kDown)},         {"Home", extended(scan::kHome)},
        {"End", extended(scan::kEnd)},           {"PageUp", extended(scan::kPageUp)},
        {"PageDown", extended(scan::kPageDown)}, {"Insert", extended(scan::kInsert)},
        {"Delete", extended(scan::kDelete)},     {"Del", extended(scan::kDelete)},
    };
    for (const auto& [name, event] : kKeys) {
        if (name == key) {
            return event;
        }
    }
    return std::nullopt;
}

// F1 to F12.
std::optional<KeyEvent> functionKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') {
        return std::nullopt;
    }
    int n = 0;
    for (const char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        n = n * 10 + (digit - '0');
    }
    if (n < 1 || n > 12 || key[1] == '0') {
        return std::nullopt;
    }
    return extended(scan::functionKey(n));
}

// The letter a..z (0..25) that `key` is in either case, or else the one of the key's place
// ("KeyA"), for layouts whose letters are not Latin.
std::optional<int> letterOf(std::string_view key, std::string_view code) {
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') {
            return c - 'a';
        }
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
    }
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return code[3] - 'A';
    }
    return std::nullopt;
}

// The one character `key` is, when it is one.
std::optional<std::uint8_t> singleCharacter(std::string_view key) {
    const auto events = translateText(key);
    if (events.size() != 1) {
        return std::nullopt;
    }
    // One character that code page 437 has: the key names are all longer than one.
    return events[0].code;
}

bool isOneCharacter(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    std::size_t characters = 0;
    for (const char byte : key) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters == 1;
}

}  // namespace

BrowserKey translateKeyDown(std::string_view key, std::string_view code, Modifiers modifiers) {
    // Ctrl and Alt together stand for AltGr on some systems: the character decides then.
    const bool altGraph = modifiers.altGraph || (modifiers.ctrl && modifiers.alt);
    const bool ctrl = modifiers.ctrl && !altGraph;
    const bool alt = modifiers.alt && !altGraph;
    if (modifiers.meta) {
        return {};  // the system's and the browser's own shortcuts
    }
    if (const auto event = namedKey(key)) {
        // With Ctrl or Alt these keys stay the browser's (Ctrl+Tab, Alt+Left, ...).
        return {*event, !ctrl && !alt};
    }
    if (key == "F1") {
        return {std::nullopt, true};  // the page's help, never the game's key nor the browser's
    }
    if (const auto event = functionKey(key)) {
        return {*event, false};  // reload, full screen and the developer tools stay
    }
    if (ctrl || alt) {
        const auto letter = letterOf(key, code);
        if (!letter) {
            return {};
        }
        if (ctrl) {
            return {character(static_cast<std::uint8_t>(*letter + 1)), false};
        }
        // Alt with a letter that is typed as another character (Option on a Mac) is that
        // character.
        if (!letterOf(key, {}) && isOneCharacter(key)) {
            if (const auto typed = singleCharacter(key)) {
                return {character(*typed), true};
            }
        }
        return {extended(scan::kLetters[static_cast<std::size_t>(*letter)]), false};
    }
    if (!isOneCharacter(key)) {
        return {};  // "Dead", "Process", "Unidentified", Shift and the like
    }
    if (const auto typed = singleCharacter(key)) {
        return {character(*typed), true};
    }
    // A character code page 437 lacks: dropped, and not typed into the page either.
    return {std::nullopt, true};
}

}  // namespace platform::web
