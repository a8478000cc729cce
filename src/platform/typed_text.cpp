/*
 * Splits UTF-8 text into characters and turns each that code page 437 has into one key event.
 */
#include "platform/typed_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace platform {

std::vector<KeyEvent> translateText(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = start + 1;
        // Bytes of the form 10xxxxxx continue a character, so C3 A4 stays together as one. The
        // first byte is taken unchecked, so the loop always moves on.
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const std::string_view one = utf8.substr(start, end - start);
        const auto first = static_cast<unsigned char>(one[0]);
        const bool control = one.size() == 1 && (first < 32 || first == 127);
        if (const auto code = utf8ToCp437(one); code && !control) {
            keys.push_back(KeyEvent{static_cast<std::uint8_t>((*code)[0]), 0});
        }
        start = end;
    }
    return keys;
}

}  // namespace platform
