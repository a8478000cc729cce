#pragma once

// What a screen shows, read back as characters: the text screen's cells as they are, and on
// the graphics screen each 8 x 8 cell of the character grid matched against the font.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display_memory.h"
#include "platform/font8x8.h"

namespace platform {

// What a cell that forms no glyph reads as.
inline constexpr char kUnreadableCell = '?';

// The code whose glyph `shape` is; printable codes first, since several share the blank glyph.
std::optional<std::uint8_t> codeOfGlyph(const Glyph& shape);

// The character whose glyph the lit pixels of a cell form (row and column from 1), drawn in one
// colour over colour 0 as the console prints on the graphics screen; kUnreadableCell when they
// form none or mix colours. `pixelAt(x, y)` is the colour number of a pixel.
template <typename PixelAt>
char glyphCharacter(const PixelAt& pixelAt, int row, int column) {
    Glyph shape{};
    std::uint8_t ink = 0;
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            const std::uint8_t colour =
                pixelAt((column - 1) * kCellSize + x, (row - 1) * kCellSize + y);
            if (colour == 0) {
                continue;
            }
            if (ink != 0 && colour != ink) {
                return kUnreadableCell;
            }
            ink = colour;
            shape[y] = static_cast<std::uint8_t>(shape[y] | (0x80 >> x));
        }
    }
    const std::optional<std::uint8_t> code = codeOfGlyph(shape);
    return code ? static_cast<char>(*code) : kUnreadableCell;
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

// The number of columns a screen's grid has: 40 on the graphics screen, the text screen's own,
// none on the starting screen (the terminal shows that one).
int gridColumns(const DisplayMemory& display);

// The character (code page 437) a cell shows, row and column from 1.
char cellCharacter(const DisplayMemory& display, int row, int column);

// A row's characters (code page 437), row from 1, trailing blanks dropped.
std::string rowText(const DisplayMemory& display, int row);

}  // namespace platform
