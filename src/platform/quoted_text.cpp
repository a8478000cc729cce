#include "platform/quoted_text.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/cp437.h"

namespace platform {
namespace {

// Characters that show nothing of their own but reorder or break the text around them: the
// bidirectional marks, embeddings, overrides and isolates, and the line and paragraph
// separators. In a message they could make a name read as something else.
bool movesText(char32_t character) {
    return character == 0x061C || character == 0x200E || character == 0x200F ||
           (character >= 0x2028 && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069);
}

// The text escaped up to `longest` characters; `end` is where it stopped.
std::string escapedPart(std::string_view text, std::size_t longest, std::size_t& end) {
    std::string result;
    std::size_t pos = 0;
    std::size_t shown = 0;
    while (pos < text.size() && shown < longest) {
        const std::size_t start = pos;
        const auto character = decodeUtf8(text, pos);
        if (character && movesText(*character)) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(*character));
            result += escaped;
        } else if (character && *character >= 0x20 && *character != 0x7F &&
                   !(*character >= 0x80 && *character < 0xA0)) {
            result.append(text.substr(start, pos - start));
        } else {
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
