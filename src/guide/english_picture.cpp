/*
 * Makes a copy of the display in which the Finnish texts are overwritten by their English.
 * Matching and blank checks read the original display while writes go to the copy, so one
 * translation cannot disturb the match of the next. A text is replaced whole or not at all: if the
 * English does not fit, the Finnish stays.
 */
#include "guide/english_picture.h"

#include <algorithm>

#include "platform/font8x8.h"
#include "platform/screen_reader.h"

namespace guide {
namespace {

using platform::DisplayMemory;
using platform::kCellSize;
using platform::VideoMode;

// The colour a graphics cell is drawn in (0 when blank).
std::uint8_t inkOf(const DisplayMemory& display, int row, int column) {
    // The first non-zero pixel decides, so a cell is taken to have a single ink. Rows and columns
    // count from 1 but pixels from 0: column 14 begins at pixel 104.
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            const std::uint8_t colour =
                display.pixel((column - 1) * kCellSize + x, (row - 1) * kCellSize + y);
            if (colour != 0) {
                return colour;
            }
        }
    }
    return 0;
}

// On the text screen only the space character counts as blank, whatever its colours.
bool blank(const DisplayMemory& display, int row, int column) {
    if (display.mode == VideoMode::Text) {
        return display.cell(row - 1, column - 1).character == ' ';
    }
    return inkOf(display, row, column) == 0;
}

// Writes `character` into a cell in the colours of the text's first cell `first`: on the
// graphics screen its glyph in `ink` over colour 0, on the text screen with its colours.
void put(DisplayMemory& display, int row, int column, char character, std::uint8_t ink,
         const platform::TextCell& first) {
    if (display.mode == VideoMode::Text) {
        platform::TextCell& cell = display.cell(row - 1, column - 1);
        // The whole cell is copied first so that the colours come along; the character is then
        // replaced.
        cell = first;
        cell.character = static_cast<std::uint8_t>(character);
        return;
    }
    const platform::Glyph& shape = platform::glyph(static_cast<std::uint8_t>(character));
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            // The top bit of a glyph row is its leftmost pixel. Unlit pixels are written as 0,
            // which erases the Finnish letter underneath.
            const bool lit = (shape[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
            display.pixel((column - 1) * kCellSize + x, (row - 1) * kCellSize + y) = lit ? ink : 0;
        }
    }
}

// Puts the English of `translation` over its Finnish at `row`, when the Finnish shows there
// and the cells the English needs beyond it are blank.
void translateRow(const DisplayMemory& shown, DisplayMemory& english, int row,
                  const Translation& translation) {
    const int column = translation.finnish.place.column;
    const std::string text = platform::rowText(shown, row);
    const std::string_view finnish = translation.finnish.text;
    const auto start = static_cast<std::size_t>(column - 1);
    // The length test comes first because substr throws past the end of the text. The second
    // substr is reached only once the Finnish has matched, so its start is in range too.
    if (text.size() < start || !std::string_view(text).substr(start).starts_with(finnish) ||
        !std::string_view(text).substr(start + finnish.size()).starts_with(translation.after)) {
        return;
    }
    const auto finnishCells = static_cast<int>(finnish.size());
    const auto englishCells = static_cast<int>(translation.english.size());
    const int columns = platform::gridColumns(shown);
    if (column - 1 + englishCells > columns) {
        return;
    }
    // For "OHJEET:" (7 cells from column 14) and "INSTRUCTIONS:" (13 cells), columns 21 to 26 must
    // be blank.
    for (int cell = finnishCells; cell < englishCells; ++cell) {
        if (!blank(shown, row, column + cell)) {
            return;
        }
    }
    const std::uint8_t ink = shown.mode == VideoMode::Graphics ? inkOf(shown, row, column) : 0;
    const platform::TextCell first =
        shown.mode == VideoMode::Text ? shown.cell(row - 1, column - 1) : platform::TextCell{};
    // Running to the longer length clears what a shorter English text leaves over: "Q-lopettaa
    // pelin." has 17 cells and "Q ends the game." 16, so the last one gets a space.
    for (int cell = 0; cell < std::max(finnishCells, englishCells); ++cell) {
        const char character =
            cell < englishCells ? translation.english[static_cast<std::size_t>(cell)] : ' ';
        put(english, row, column + cell, character, ink, first);
    }
}

}  // namespace

platform::DisplayMemory englishPicture(const platform::DisplayMemory& display) {
    DisplayMemory english = display;
    if (display.mode == VideoMode::Startup) {
        return english;
    }
    for (const Translation& translation : kTranslations) {
        const int row = translation.finnish.place.row;
        if (row != 0) {
            translateRow(display, english, row, translation);
            continue;
        }
        // Row 0 marks a text that scrolls, so it is looked for on every text row.
        for (int shownRow = 1; shownRow <= platform::kTextRows; ++shownRow) {
            translateRow(display, english, shownRow, translation);
        }
    }
    return english;
}

}  // namespace guide
