/*
 * Turns UTF-8 script text into code page 437 key codes. keyCodes converts a whole text and stops
 * at the first character it can't use; parseKey tries the key names first and then asks keyCodes
 * for a single code. Keys made from characters carry scan code 0.
 */
#include "platform/script/key_text.h"

#include <cstdint>
#include <utility>

#include "platform/cp437.h"
#include "platform/quoted_text.h"
#include "platform/script/key_names.h"

namespace platform::script {
namespace {

// Whether the bytes are exactly one well-formed UTF-8 character.
bool oneCharacter(std::string_view text) {
    std::size_t pos = 0;
    // decodeUtf8 moves pos past what it read, so a pos short of the end means more text follows.
    return !text.empty() && decodeUtf8(text, pos) && pos == text.size();
}

}  // namespace

std::variant<std::string, Failure> keyCodes(std::string_view text) {
    std::string codes;
    // Enough room, since a character takes at least one byte of UTF-8.
    codes.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto character = decodeUtf8(text, pos);
        if (!character) {
            // Bytes are counted from 1 in the message.
            return Failure{"not valid UTF-8 (byte " + std::to_string(start + 1) + ": " +
                           quotedForMessage(text.substr(start, 1)) + ")"};
        }
        if (*character == 0) {
            return Failure{"a NUL character is no key"};
        }
        if (*character < 0x80) {
            codes += static_cast<char>(*character);  // the same code in both
            continue;
        }
        const std::string_view utf8 = text.substr(start, pos - start);
        const auto code = utf8ToCp437(utf8);
        if (!code) {
            return Failure{quotedForMessage(utf8) + " is not in code page 437"};
        }
        codes += *code;
    }
    return codes;
}

std::variant<KeyEvent, Failure> parseKey(std::string_view text) {
    // A lone character is itself (even a space); otherwise blanks around a name don't count.
    if (!oneCharacter(text)) {
        // So " space " is the space key by name, while a single blank is left alone and becomes
        // code 32.
        text = trimmed(text);
    }
    if (text.empty()) {
        return Failure{"key needs a key after one space"};
    }
    if (const auto named = namedKey(text)) {
        return *named;
    }
    auto codes = keyCodes(text);
    if (auto* failure = std::get_if<Failure>(&codes)) {
        return std::move(*failure);
    }
    // The codes are counted, not the bytes: "ä" is two bytes but one code.
    if (const std::string& code = std::get<std::string>(codes); code.size() == 1) {
        return KeyEvent{static_cast<std::uint8_t>(code[0]), 0};
    }
    return Failure{"unknown key " + quotedForMessage(text) +
                   " (one character, or space enter esc backspace tab left right up down home "
                   "end pgup pgdn ins del f1..f12 alt+LETTER ctrl+LETTER)"};
}

}  // namespace platform::script
