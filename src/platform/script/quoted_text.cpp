/*
 * Makes script text fit to stand in an error message. It walks the text by characters, copies the
 * printable ones and escapes the rest byte by byte.
 */
#include "platform/script/quoted_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace platform::script {
namespace {

constexpr std::size_t kLongestQuote = 60;  // characters of script text in a message

}  // namespace

std::string quotedForMessage(std::string_view text) {
    std::string result(1, '\'');
    std::size_t pos = 0;
    std::size_t shown = 0;
    while (pos < text.size()) {
        // Checked only while text remains, so exactly 60 characters are shown whole and the 61st
        // causes the cut.
        if (shown == kLongestQuote) {
            result += "'... (" + std::to_string(text.size()) + " bytes)";
            return result;
        }
        const std::size_t start = pos;
        const auto character = decodeUtf8(text, pos);
        if (character && *character >= 0x20 && *character != 0x7F &&
            !(*character >= 0x80 && *character < 0xA0)) {
            result.append(text.substr(start, pos - start));
        } else {
            // Go on one byte after the start, whatever was decoded: U+0085, bytes C2 85, comes out
            // as \xC2\x85 and counts as two.
            pos = start + 1;
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned>(static_cast<std::uint8_t>(text[start])));
            result += escaped;
        }
        ++shown;
    }
    result += '\'';
    return result;
}

}  // namespace platform::script
