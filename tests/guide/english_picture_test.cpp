#include "guide/english_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/png_file.h"
#include "platform/screen_reader.h"

namespace {

using platform::DisplayMemory;

// A golden picture as the screen memory that showed it.
DisplayMemory goldenPicture(const std::string& name) {
    const auto image = platform::png::readPng(std::string(TEST_DATA_DIR) + "/" + name);
    DisplayMemory display;
    EXPECT_TRUE(image) << name;
    if (image) {
        display.mode = platform::VideoMode::Graphics;
        std::copy(image->pixels.begin(), image->pixels.end(), display.pixels.begin());
    }
    return display;
}

// Every English text in the game's characters, within the room of its place, and its room
// within its screen's row: the 40 columns of the graphics screen, the 80 of the stops' text
// screen.
TEST(EnglishPicture, EachTranslationFitsTheRoomItsPlaceHas) {
    for (const guide::Translation& t : guide::kTranslations) {
        SCOPED_TRACE(std::string(t.english));
        const int columns = t.finnish.place.row == 0 ? 80 : guide::kGraphicsColumns;
        EXPECT_LE(static_cast<int>(t.english.size()), t.room);
        EXPECT_GE(t.room, static_cast<int>(t.finnish.text.size()));
        EXPECT_LE(t.finnish.place.column - 1 + t.room, columns);
        for (char c : t.english) {
            EXPECT_TRUE(c >= ' ' && c <= '~') << c;
        }
    }
}

// Only the texts' cells change, read back as English; a picture in English stays so.
TEST(EnglishPicture, TheTextsOfEachScreenInEnglishAndNothingElseChanged) {
    using Rows = std::map<int, std::string>;
    struct Case {
        const char* golden;
        Rows rows;  // as they read in English
    };
    const Case cases[] = {
        {"title.png",
         {{2, "         VARSTAPUNTO V1.0"},
          {7, "             INSTRUCTIONS:"},
          {8, "             -------------"},
          {9, "   Hammering the J and K keys"},
          {10, "       you make the weight rise."},
          {12, "       + and - set the weight."},
          {14, "         Q ends the game."}}},
        {"play_120.png",
         {{18, "WEIGHT 120 KG      WR: 100 KG"}, {20, "Matti"}, {22, "<V> new name"}}},
        {"attempt_50_won.png",
         {{1, "YOU MADE IT!!!"}, {18, "WEIGHT 50 KG       WR: 100 KG"}, {22, "<V> new name"}}},
        {"attempt_2000_lost.png",
         {{1, "YOU FAILED!!!"}, {18, "WEIGHT 2000 KG     WR: 100 KG"}, {22, "<V> new name"}}},
        {"sessions/midnight.png",
         {{1, "YOU MADE IT!!!"},
          {3, "NEW WORLD RECORD!"},
          {18, "WEIGHT 110 KG      WR: 100 KG"},
          {22, "<V> new name"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const DisplayMemory finnish = goldenPicture(c.golden);
        const DisplayMemory english = guide::englishPicture(finnish);
        for (const auto& [row, text] : c.rows) {
            EXPECT_EQ(platform::rowText(english, row), text) << row;
        }
        // Outside the rows of the texts, every pixel as it was.
        for (int y = 0; y < platform::kGraphicsHeight; ++y) {
            if (c.rows.contains(y / platform::kCellSize + 1)) {
                continue;
            }
            for (int x = 0; x < platform::kGraphicsWidth; ++x) {
                ASSERT_EQ(english.pixel(x, y), finnish.pixel(x, y)) << x << ", " << y;
            }
        }
        EXPECT_EQ(guide::englishPicture(english).pixels, english.pixels);
    }
}

TEST(EnglishPicture, TheStopsOnTheTextScreenWhereverTheyScrolled) {
    DisplayMemory display;
    display.mode = platform::VideoMode::Text;
    display.textColumns = 80;
    const std::string message(game::kTampered.text);
    for (const int row : {0, 1}) {
        for (std::size_t i = 0; i < message.size(); ++i) {
            display.cell(row, static_cast<int>(i)).character =
                static_cast<std::uint8_t>(message[i]);
            display.cell(row, static_cast<int>(i)).foreground = 14;
        }
    }
    const DisplayMemory english = guide::englishPicture(display);
    for (const int row : {1, 2}) {
        EXPECT_EQ(platform::rowText(english, row),
                  "You have changed the records!!! SHAME SHAME!!!");
        EXPECT_EQ(english.cell(row - 1, 45).foreground, 14);  // the colours kept
    }
    EXPECT_EQ(platform::rowText(english, 3), "");
    // A screen of none of the game's texts stays as it is.
    EXPECT_EQ(guide::englishPicture(DisplayMemory{}).pixels, DisplayMemory{}.pixels);
}

}  // namespace
