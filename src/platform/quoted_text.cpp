/*
 * Makes text printable by walking it one UTF-8 character at a time in escapedPart: printable
 * characters are copied, anything else is written as \xHH. The quoted form adds a limit and, when
 * that cuts the text, its full size in bytes.
 */
#include "platform/quoted_text.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/cp437.h"

namespace platform {
namespace {

// The text escaped up to `longest` characters; `end` is where it stopped.
std::string escapedPart(std::string_view text, std::size_t longest, std::size_t& end) {
    std::string result;
    std::size_t pos = 0;
    std::size_t shown = 0;
    while (pos < text.size() && shown < longest) {
        const std::size_t start = pos;
        const auto character = decodeUtf8(text, pos);
        // Besides the controls below 0x20 and DEL, 0x80 to 0x9F are control characters too.
        if (character && *character >= 0x20 && *character != 0x7F &&
            !(*character >= 0x80 && *character < 0xA0)) {
            result.append(text.substr(start, pos - start));
        } else {
            // Steps one byte only, wherever the decoder stopped, so a two-byte control character
            // takes two escapes and counts twice towards `longest`.
            pos = start + 1;
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned>(static_cast<std::uint8_t>(text[start])));
            result += escaped;
        }
        ++shown;
    }
    end = pos;
    return result;
}

}  // namespace

std::string escapedForMessage(std::string_view text) {
    std::size_t end = 0;
    return escapedPart(text, std::numeric_limits<std::size_t>::max(), end);
}

std::string quotedForMessage(std::string_view text, std::size_t longest) {
    std::size_t end = 0;
    std::string result = "'" + escapedPart(text, longest, end);
    if (end < text.size()) {
        return result + "'... (" + std::to_string(text.size()) + " bytes)";
    }
    return result + "'";
}

}  // namespace platform
