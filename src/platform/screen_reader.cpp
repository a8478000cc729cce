/*
 * Reads a screen back as text. rowText asks cellCharacter for each column that gridColumns counts;
 * a text cell gives its stored code, while a graphics cell is gathered into a glyph and looked up
 * with codeOfGlyph in a sorted table of 64-bit keys.
 */
#include "platform/screen_reader.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// The top row ends in the highest byte, so two shapes are equal exactly when their keys are.
std::uint64_t packed(const Glyph& shape) {
    std::uint64_t bits = 0;
    for (std::uint8_t row : shape) {
        bits = bits << 8 | row;
    }
    return bits;
}

// Every glyph once, sorted, with the first code that has it (from 32 up, then 0 to 31).
using GlyphIndex = std::array<std::pair<std::uint64_t, std::uint8_t>, 256>;

GlyphIndex makeGlyphIndex() {
    GlyphIndex index{};
    for (int i = 0; i < 256; ++i) {
        // i = 0 gives code 32, i = 223 gives 255 and i = 224 wraps to 0.
        const auto code = static_cast<std::uint8_t>((i + 32) % 256);
        index[static_cast<std::size_t>(i)] = {packed(glyph(code)), code};
    }
    // Stability keeps that order among equal shapes, so the lower_bound in codeOfGlyph lands on
    // the preferred code.
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

}  // namespace

std::optional<std::uint8_t> codeOfGlyph(const Glyph& shape) {
    // Built at the first call and shared by later ones.
    static const GlyphIndex index = makeGlyphIndex();
    const std::uint64_t key = packed(shape);
    const auto found = static_cast<std::size_t>(
        std::lower_bound(index.begin(), index.end(), key,
                         [](const auto& entry, std::uint64_t k) { return entry.first < k; }) -
        index.begin());
    if (found == index.size() || index[found].first != key) {
        return std::nullopt;
    }
    return index[found].second;
}

int gridColumns(const DisplayMemory& display) {
    switch (display.mode) {
        case VideoMode::Graphics:
            return kGraphicsWidth / kCellSize;
        case VideoMode::Text:
            return display.textColumns;
        case VideoMode::Startup:
            break;
    }
    // With no columns, rowText returns an empty string.
    return 0;
}

char cellCharacter(const DisplayMemory& display, int row, int column) {
    if (display.mode == VideoMode::Text) {
        // Display memory counts from 0, the callers from 1.
        return static_cast<char>(display.cell(row - 1, column - 1).character);
    }
    if (display.mode == VideoMode::Startup) {
        return ' ';
    }
    return glyphCharacter([&](int x, int y) { return display.pixel(x, y); }, row, column);
}

std::string rowText(const DisplayMemory& display, int row) {
    return rowCharacters([&](int column) { return cellCharacter(display, row, column); },
                         gridColumns(display));
}

}  // namespace platform
