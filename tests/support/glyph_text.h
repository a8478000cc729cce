#pragma once

// Text read back from a picture: each 8 x 8 cell matched against the font's glyphs.

#include <cstdint>
#include <string>

#include "platform/font8x8.h"

namespace testing_support {

// The character whose glyph the lit pixels of a cell form (row and column from 1), '?' when
// they form none or mix colours. `pixelAt(x, y)` is the colour number of a pixel.
template <typename PixelAt>
char glyphCharacter(const PixelAt& pixelAt, int row, int column) {
    platform::Glyph shape{};
    std::uint8_t ink = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t colour = pixelAt((column - 1) * 8 + x, (row - 1) * 8 + y);
            if (colour == 0) {
                continue;
            }
            if (ink != 0 && colour != ink) {
                return '?';
            }
            ink = colour;
            shape[y] = static_cast<std::uint8_t>(shape[y] | (0x80 >> x));
        }
    }
    // Printable characters first: several codes share the blank glyph.
    for (int code = 32; code < 256 + 32; ++code) {
        if (platform::glyph(static_cast<std::uint8_t>(code)) == shape) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

// The characters of columns 1 to `columns`, `characterAt(column)` each, trailing blanks dropped.
template <typename CharacterAt>
std::string rowCharacters(const CharacterAt& characterAt, int columns) {
    std::string text;
    for (int column = 1; column <= columns; ++column) {
        text.push_back(characterAt(column));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace testing_support
