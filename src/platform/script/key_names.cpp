/*
 * Translates key names to key events and back. The named keys stand in one table that both
 * directions search, while "alt+" and "ctrl+" with a letter are worked out from the letter's place
 * in the alphabet. The table is tried first, so a control code that also belongs to a named key is
 * spelled with that key's name. A plain character can be spelled by keySpelling, but namedKey does
 * not accept it as a name.
 */
#include "platform/script/key_names.h"

#include <array>
#include <cstdint>

#include "platform/control_keys.h"
#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace platform::script {
namespace {

struct NamedKey {
    std::string_view name;
    KeyEvent key;
};

using scan::extended;
using scan::functionKey;

// Character keys have their code and scan 0, extended keys have code 0 and their scan code;
// keySpelling tells the two kinds apart by that 0.
constexpr std::array kNamedKeys = {
    NamedKey{"space", {' ', 0}},
    NamedKey{"enter", {control::kEnter, 0}},
    NamedKey{"esc", {control::kEscape, 0}},
    NamedKey{"backspace", {control::kBackspace, 0}},
    NamedKey{"tab", {control::kTab, 0}},
    NamedKey{"left", extended(scan::kLeft)},
    NamedKey{"right", extended(scan::kRight)},
    NamedKey{"up", extended(scan::kUp)},
    NamedKey{"down", extended(scan::kDown)},
    NamedKey{"home", extended(scan::kHome)},
    NamedKey{"end", extended(scan::kEnd)},
    NamedKey{"pgup", extended(scan::kPageUp)},
    NamedKey{"pgdn", extended(scan::kPageDown)},
    NamedKey{"ins", extended(scan::kInsert)},
    NamedKey{"del", extended(scan::kDelete)},
    NamedKey{"f1", extended(functionKey(1))},
    NamedKey{"f2", extended(functionKey(2))},
    NamedKey{"f3", extended(functionKey(3))},
    NamedKey{"f4", extended(functionKey(4))},
    NamedKey{"f5", extended(functionKey(5))},
    NamedKey{"f6", extended(functionKey(6))},
    NamedKey{"f7", extended(functionKey(7))},
    NamedKey{"f8", extended(functionKey(8))},
    NamedKey{"f9", extended(functionKey(9))},
    NamedKey{"f10", extended(functionKey(10))},
    NamedKey{"f11", extended(functionKey(11))},
    NamedKey{"f12", extended(functionKey(12))},
};

}  // namespace

std::vector<std::string_view> keyNames() {
    std::vector<std::string_view> names;
    names.reserve(kNamedKeys.size());
    for (const NamedKey& named : kNamedKeys) {
        names.push_back(named.name);
    }
    return names;
}

std::optional<KeyEvent> namedKey(std::string_view name) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == name) {
            return named.key;
        }
    }
    for (const std::string_view prefix : {"alt+", "ctrl+"}) {
        // Exactly one small letter may follow the prefix, so "ctrl+", "ctrl+A" and "alt+f1" are
        // refused.
        if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix &&
            name.back() >= 'a' && name.back() <= 'z') {
            // For "alt+c" letter is 2, which gives scan code 46 with code 0; "ctrl+c" gives code 3
            // with scan 0.
            const int letter = name.back() - 'a';
            return prefix == "alt+" ? extended(scan::kLetters[letter])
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
        for (std::size_t letter = 0; letter < scan::kLetters.size(); ++letter) {
            if (scan::kLetters[letter] == key.scan) {
                return "alt+" + std::string(1, static_cast<char>('a' + letter));
            }
        }
        return std::nullopt;
    }
    // A character key is its code alone: the game never sees its scan code.
    for (const NamedKey& named : kNamedKeys) {
        // The extended entries have code 0 and can't match here, since key.code is not 0.
        if (named.key.code == key.code) {
            return std::string(named.name);
        }
    }
    // Code 0 was dealt with above, so this covers 1 to 26, a to z: 3 gives "ctrl+c".
    if (key.code <= 26) {
        return "ctrl+" + std::string(1, static_cast<char>('a' + key.code - 1));
    }
    // The result may be several bytes long: code 130 is é, two bytes in UTF-8.
    return unicodeToUtf8(cp437ToUnicode(key.code));
}

}  // namespace platform::script
