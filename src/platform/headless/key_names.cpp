/*
 * Translates between written key names and key events in both directions. namedKey looks in the
 * table, then tries alt+ or ctrl+ with a letter; keySpelling searches the same table first, so a
 * key with two names comes back under its table name: ctrl+m reads as code 13 and is spelled
 * enter. Plain characters go one way: keySpelling writes them, but namedKey gives nullopt for a
 * lone letter.
 */
#include "platform/headless/key_names.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace platform::headless {
namespace {

struct NamedKey {
    std::string_view name;
    KeyEvent key;
};

constexpr KeyEvent extended(std::uint8_t scan) {
    return {0, scan};
}

constexpr std::array kNamedKeys = {
    NamedKey{"space", {' ', 0}},     NamedKey{"enter", {13, 0}},     NamedKey{"esc", {27, 0}},
    NamedKey{"backspace", {8, 0}},   NamedKey{"tab", {9, 0}},        NamedKey{"left", extended(75)},
    NamedKey{"right", extended(77)}, NamedKey{"up", extended(72)},   NamedKey{"down", extended(80)},
    NamedKey{"home", extended(71)},  NamedKey{"end", extended(79)},  NamedKey{"pgup", extended(73)},
    NamedKey{"pgdn", extended(81)},  NamedKey{"ins", extended(82)},  NamedKey{"del", extended(83)},
    NamedKey{"f1", extended(59)},    NamedKey{"f2", extended(60)},   NamedKey{"f3", extended(61)},
    NamedKey{"f4", extended(62)},    NamedKey{"f5", extended(63)},   NamedKey{"f6", extended(64)},
    NamedKey{"f7", extended(65)},    NamedKey{"f8", extended(66)},   NamedKey{"f9", extended(67)},
    NamedKey{"f10", extended(68)},   NamedKey{"f11", extended(133)}, NamedKey{"f12", extended(134)},
};

// The scan code of each letter's key, a to z, as Alt with the letter gives it.
constexpr std::array<std::uint8_t, 26> kLetterScans = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

}  // namespace

std::optional<KeyEvent> namedKey(std::string_view name) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == name) {
            return named.key;
        }
    }
    for (const std::string_view prefix : {"alt+", "ctrl+"}) {
        // The length test comes first, so back() is not called on an empty name and is the one
        // character after the prefix. alt+b has letter 1 and gives scan code 48; ctrl+c has letter
        // 2 and gives code 3. Capitals are refused.
        if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix &&
            name.back() >= 'a' && name.back() <= 'z') {
            const int letter = name.back() - 'a';
            return prefix == "alt+" ? extended(kLetterScans[letter])
                                    : KeyEvent{static_cast<std::uint8_t>(letter + 1), 0};
        }
    }
    return std::nullopt;
}

std::optional<std::string> keySpelling(KeyEvent key) {
    if (key.code == 0) {
        for (const NamedKey& named : kNamedKeys) {
            if (named.key == key) {
                return std::string(named.name);
            }
        }
        for (std::size_t letter = 0; letter < kLetterScans.size(); ++letter) {
            if (kLetterScans[letter] == key.scan) {
                return "alt+" + std::string(1, static_cast<char>('a' + letter));
            }
        }
        return std::nullopt;
    }
    // A character key is its code alone: the game never sees its scan code.
    for (const NamedKey& named : kNamedKeys) {
        // The code is not 0 here, so the extended entries can't match.
        if (named.key.code == key.code) {
            return std::string(named.name);
        }
    }
    // Backspace, tab and enter were found above, so 8, 9 and 13 don't get here; 1 becomes ctrl+a
    // and 26 ctrl+z.
    if (key.code <= 26) {
        return "ctrl+" + std::string(1, static_cast<char>('a' + key.code - 1));
    }
    return unicodeToUtf8(cp437ToUnicode(key.code));
}

}  // namespace platform::headless
