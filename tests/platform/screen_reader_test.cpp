#include "platform/screen_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/font8x8.h"

namespace {

using platform::DisplayMemory;
using platform::VideoMode;

// Paints `code`'s glyph into the cell at row and column (from 1) in `ink` over colour 0.
void paint(DisplayMemory& display, int row, int column, std::uint8_t code, std::uint8_t ink) {
    const platform::Glyph& shape = platform::glyph(code);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool set = (shape[y] & (0x80 >> x)) != 0;
            display.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) = set ? ink : 0;
        }
    }
}

TEST(ScreenReader, EveryGlyphReadsBackAsTheFirstCodeThatHasIt) {
    for (int code = 0; code < 256; ++code) {
        const auto found = platform::codeOfGlyph(platform::glyph(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(found) << code;
        EXPECT_EQ(platform::glyph(*found), platform::glyph(static_cast<std::uint8_t>(code)))
            << code;
        // Printable codes are their own; the blank ones read as a space.
        if (code >= 33 && code < 127) {
            EXPECT_EQ(*found, code);
        }
    }
    EXPECT_EQ(platform::codeOfGlyph(platform::glyph(0)), ' ');
    EXPECT_EQ(platform::codeOfGlyph(platform::glyph(0x84)), 0x84);  // the game's "ä"
    EXPECT_EQ(platform::codeOfGlyph(platform::glyph(0x8E)), 0x8E);  // and "Ä"
    EXPECT_FALSE(platform::codeOfGlyph(platform::Glyph{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ScreenReader, GraphicsCellsReadInAnyOneColourAndNotInTwo) {
    DisplayMemory display;
    display.mode = VideoMode::Graphics;
    paint(display, 1, 1, 'O', 15);
    paint(display, 1, 2, 0x8E, 2);
    paint(display, 1, 3, 'k', 4);
    paint(display, 1, 40, '!', 14);
    EXPECT_EQ(platform::rowText(display, 1), "O\x8Ek                                    !");
    display.pixel(16, 4) = 9;  // a pixel of another colour in the "k"
    EXPECT_EQ(platform::cellCharacter(display, 1, 3), platform::kUnreadableCell);
    paint(display, 1, 3, 'k', 4);
    display.pixel(23, 0) = 4;  // one pixel more of the same colour: no glyph
    EXPECT_EQ(platform::cellCharacter(display, 1, 3), platform::kUnreadableCell);
    EXPECT_EQ(platform::rowText(display, 2), "");
}

TEST(ScreenReader, TextCellsReadAsTheyAreAndTheStartingScreenAsNothing) {
    DisplayMemory display;
    display.mode = VideoMode::Text;
    display.textColumns = 40;
    display.cell(0, 0).character = 'A';
    display.cell(0, 39).character = 0x84;
    display.cell(1, 0).character = 'B';  // row 2 starts after 40 cells
    EXPECT_EQ(platform::rowText(display, 1), "A" + std::string(38, ' ') + "\x84");
    EXPECT_EQ(platform::rowText(display, 2), "B");
    display.textColumns = 80;
    EXPECT_EQ(platform::gridColumns(display), 80);
    display.mode = VideoMode::Startup;
    EXPECT_EQ(platform::rowText(display, 1), "");
}

}  // namespace
