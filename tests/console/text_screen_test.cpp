/*
 * Drives a TextScreen through mode switches, printing, placement and scrolling, and reads the
 * result back from display memory as row texts, cells or pixels. The ScreenTest fixture supplies
 * the screen, a drawing on the same screen and the simulated PC; Placement and Scrolling add a
 * mode number so that their tables run on the graphics and the text screen. The cursor is found by
 * printing a marker, which itself changes the screen, so the order of checks matters. Rows and
 * columns count from 1 in locate, and from 0 in display cells.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "support/run_time_errors.h"

namespace console::testing {
namespace {

using testing_support::errorOf;

using platform::VideoMode;

// Where the cursor stands: the row and column of a marker printed there.
std::pair<int, int> cursorOf(TextScreen& screen) {
    // The marker moves the cursor and overwrites a cell, so contents that matter are read before
    // this call. If a wrap is waiting after a full row, the marker carries it out, with its scroll
    // if there is one. The first # from the top is the one reported, so an older marker higher up
    // would be found instead.
    screen.printText("#");
    const auto& display = screen.display();
    // The graphics screen is 320 pixels wide with cells of 8, hence 40 columns.
    const int columns = display.mode == VideoMode::Graphics ? 40 : display.textColumns;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (cellCharacter(display, row, column) == '#') {
                return {row, column};
            }
        }
    }
    // Rows and columns start at 1, so this pair cannot be mistaken for a position.
    return {0, 0};
}

// The 62 characters differ from one another, so a lost or shifted character shows up, and none is
// the # of the cursor marker. A shorter pattern is the beginning of a longer one, which lets
// expected rows be cut out with substr: pattern(81).substr(80) is the 81st character.
std::string pattern(int length) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    for (int i = 0; i < length; ++i) {
        text.push_back(letters[i % letters.size()]);
    }
    return text;
}

TEST_F(ScreenTest, ModeSwitchesGiveABlankScreenWithTheCursorHome) {
    struct Case {
        std::string name;
        std::vector<int> modes;
        VideoMode mode;
        int columns;
        int colour;
    };
    const std::vector<Case> cases = {
        {"graphics from the start", {7}, VideoMode::Graphics, 40, 15},
        {"text from the start", {0}, VideoMode::Text, 80, 7},
        {"text from graphics", {7, 0}, VideoMode::Text, 40, 7},
        {"graphics from text", {0, 7}, VideoMode::Graphics, 40, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 0 gives 80 columns from the starting screen but 40 from graphics, so each case must
        // begin at the start again.
        screen.restoreStartupMode();
        for (int mode : c.modes) {
            // Leaves a colour, a moved cursor and some text in the mode about to be left, so that
            // the switch has something to reset. On the starting screen the text would go to the
            // terminal instead.
            if (screen.display().mode != VideoMode::Startup) {
                screen.setColour(4);
                screen.locate(9, 9);
                screen.printText("old");
            }
            screen.setScreenMode(mode);
        }
        EXPECT_EQ(display().mode, c.mode);
        EXPECT_EQ(screen.currentColour(), c.colour);
        EXPECT_TRUE(litPixels(display()).empty());
        EXPECT_EQ(rowText(display(), 9), "");
        EXPECT_EQ(cursorOf(screen), (std::pair{1, 1}));
        if (c.mode == VideoMode::Text) {
            EXPECT_EQ(display().textColumns, c.columns);
            // cursorOf has printed its marker in this cell by now, so these are the colours that
            // printing uses after the switch.
            EXPECT_EQ(display().cell(0, 0).foreground, 7);
            EXPECT_EQ(display().cell(0, 0).background, 0);
            EXPECT_FALSE(display().textCursorShown);
        }
        EXPECT_TRUE(pc.hasPicture());
    }
}

TEST_F(ScreenTest, TheSameModeAgainKeepsScreenAndCursor) {
    screen.setScreenMode(7);
    drawing.fillBox(0, 100, 319, 120, 2);
    screen.setColour(4);
    screen.locate(5, 5);
    screen.printText("A");
    screen.setScreenMode(7);
    EXPECT_EQ(screen.currentColour(), 15);  // the one thing mode 7 again sets back
    screen.printText("B");
    EXPECT_EQ(rowText(display(), 5), "    AB");
    // B stands in column 6 of row 5, so its cell starts at pixel 40,32 and this is one pixel in
    // from that corner.
    EXPECT_EQ(display().pixel(5 * 8 + 1, 4 * 8 + 1), 15);  // inside the B
    EXPECT_EQ(display().pixel(0, 100), 2);

    screen.setScreenMode(0);
    screen.setColour(4);
    screen.locate(3, 7);
    screen.printText("C");
    // Unlike mode 7 again, mode 0 again keeps the colour: D still comes out in 4. The width stays
    // at 40 too, although mode 0 was not entered from graphics this time.
    screen.setScreenMode(0);
    screen.printText("D");
    EXPECT_EQ(rowText(display(), 3), "      CD");
    EXPECT_EQ(display().cell(2, 7).foreground, 4);
    EXPECT_EQ(display().textColumns, 40);
}

TEST_F(ScreenTest, TextModeAgainAndAgainRunsTheMessageDownTheScreenThenScrolls) {
    const std::string message = "Koneesi on liian hidas! SORI!!!";
    screen.setScreenMode(7);
    for (int call = 1; call <= 30; ++call) {
        SCOPED_TRACE(call);
        screen.setScreenMode(0);
        screen.printText(message);
        screen.endLine();
        // The first 23 calls fill rows 1 to 23. Call 24 prints on row 24 and its line end scrolls,
        // so from then on 23 messages are visible and row 24 is empty again. This works because
        // mode 0 again does not clear the screen.
        const int shown = std::min(call, 23);
        for (int row = 1; row <= 25; ++row) {
            ASSERT_EQ(rowText(display(), row), row <= shown ? message : "") << "row " << row;
        }
        if (call <= 23) {
            EXPECT_EQ(display().cell(call - 1, 0).foreground, 7);
        }
    }
}

TEST_F(ScreenTest, RefusedModesAreError5AndChangeNothing) {
    for (int mode : {1, 2, 8, 9, 13, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(errorOf([&] { screen.setScreenMode(mode); }), 5);
        EXPECT_EQ(display().mode, VideoMode::Startup);
    }
    // Without graphics mode 7 is refused just like an unknown mode, while mode 0 still has to
    // work.
    screen.setGraphicsAvailable(false);
    EXPECT_EQ(errorOf([&] { screen.setScreenMode(7); }), 5);
    EXPECT_EQ(display().mode, VideoMode::Startup);
    EXPECT_FALSE(pc.hasPicture());
    screen.setScreenMode(0);
    EXPECT_EQ(display().mode, VideoMode::Text);
}

TEST_F(ScreenTest, ClearScreenBlanksEverythingAndHomesTheCursor) {
    screen.setScreenMode(7);
    drawing.fillBox(0, 0, 319, 199, 5);
    screen.setColour(3);
    screen.locate(12, 12);
    screen.printText("text");
    screen.clearScreen();
    EXPECT_TRUE(litPixels(display()).empty());
    EXPECT_EQ(screen.currentColour(), 3);
    EXPECT_EQ(cursorOf(screen), (std::pair{1, 1}));

    screen.setScreenMode(0);
    screen.locate(25, 40);
    screen.printText("z");
    // The blanks must take the current colour, not the default 7: colour 20 is shown as foreground
    // 20 - 16 = 4. The z in the last column has left a wrap waiting, which the clearing must drop
    // as well for the cursor to be at 1,1.
    screen.setColour(20);
    screen.clearScreen();
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 40; ++column) {
            const auto& cell = display().cell(row, column);
            ASSERT_EQ(cell.character, ' ');
            ASSERT_EQ(cell.foreground, 4);
            ASSERT_EQ(cell.background, 0);
        }
    }
    EXPECT_EQ(cursorOf(screen), (std::pair{1, 1}));
}

TEST_F(ScreenTest, LocateOutsideTheGridIsError5AndMovesNothing) {
    struct Case {
        int firstMode;
        int row, column;
        int error;
    };
    const std::vector<Case> cases = {
        {7, 25, 40, 0}, {7, 1, 1, 0},   {7, 0, 1, 5},  {7, 26, 1, 5}, {7, 1, 0, 5},
        {7, 1, 41, 5},  {0, 25, 80, 0}, {0, 1, 81, 5}, {0, 26, 1, 5}, {0, -1, -1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstMode) + ": " + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        // Going through the starting screen makes mode 0 80 columns wide, so 25,80 is valid there
        // and 1,81 is the first column outside. In mode 7 the same edge lies between 40 and 41.
        screen.restoreStartupMode();
        screen.setScreenMode(c.firstMode);
        // A known position other than the home position, so that a refused locate which still
        // moved the cursor would be noticed.
        screen.locate(3, 4);
        EXPECT_EQ(errorOf([&] { screen.locate(c.row, c.column); }), c.error);
        if (c.error != 0) {
            EXPECT_EQ(cursorOf(screen), (std::pair{3, 4}));
        } else {
            EXPECT_EQ(cursorOf(screen), (std::pair{c.row, c.column}));
        }
    }
}

TEST_F(ScreenTest, GraphicsCellsArePaintedWholeFromTheFont) {
    screen.setScreenMode(7);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const int colour = code % 15 + 1;
        // The colour under the character shows that unset glyph pixels are painted 0 instead of
        // letting the drawing through, and that the neighbouring cells are left alone.
        drawing.fillBox(0, 0, 31, 31, 9);  // cells 1..4 of rows 1..4 under a drawing
        screen.setColour(colour);
        screen.locate(2, 2);
        // The count of 1 makes code 0 a one-character string rather than an empty one. Codes such
        // as 10 and 13 must be painted as glyphs too, not obeyed as line ends.
        screen.printText(std::string(1, static_cast<char>(code)));
        const auto& glyph = platform::glyph(static_cast<std::uint8_t>(code));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                int expected = 9;
                if (x >= 8 && x < 16 && y >= 8 && y < 16) {
                    // The highest bit of a glyph byte is the leftmost pixel: x = 8 tests 0x80 and
                    // x = 15 tests 0x01.
                    expected = (glyph[y - 8] & (0x80 >> (x - 8))) != 0 ? colour : 0;
                }
                ASSERT_EQ(display().pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(ScreenTest, TextCellsTakeTheCurrentColours) {
    screen.setScreenMode(0);
    screen.setColour(14);
    screen.printText("\x8E");
    // Shown as foreground 18 - 16 = 2, with the background left at 0.
    screen.setColour(18);
    screen.printText("a");
    EXPECT_EQ(display().cell(0, 0).character, 0x8E);
    EXPECT_EQ(display().cell(0, 0).foreground, 14);
    EXPECT_EQ(display().cell(0, 1).character, 'a');
    EXPECT_EQ(display().cell(0, 1).foreground, 2);
    EXPECT_EQ(display().cell(0, 1).background, 0);
}

struct PlacementCase {
    std::string name;
    int column;
    int length;
    std::vector<std::string> rows;  // rows 10 and 11 afterwards
    std::pair<int, int> cursor;
};

// The parameter is the screen mode, 7 or 0.
class Placement : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(Placement, AnItemThatDoesNotFitStartsOnTheNextRowUnlessItIsLongerThanARow) {
    const int mode = GetParam();
    const int columns = mode == 7 ? 40 : 80;
    auto at = [](int column, const std::string& text) {
        return std::string(column - 1, ' ') + text;
    };
    const int w = columns;
    // An item fits if column + length - 1 is within the width. With 40 columns, 11 characters from
    // column 30 end in column 40, but 12 would need column 41 and move to row 11. An item longer
    // than a row gains nothing by moving, so it starts where it is: 41 characters from column 5
    // put 36 on row 10 and 5 on row 11, leaving the cursor at column 6.
    const std::vector<PlacementCase> cases = {
        {"fits to the last column", w - 10, 11, {at(w - 10, pattern(11)), ""}, {11, 1}},
        {"one too many", w - 10, 12, {"", pattern(12)}, {11, 13}},
        {"a whole row", 1, w, {pattern(w), ""}, {11, 1}},
        {"a row and one", 1, w + 1, {pattern(w), pattern(w + 1).substr(w)}, {11, 2}},
        {"longer than a row, from column 5",
         5,
         w + 1,
         {at(5, pattern(w - 4)), pattern(w + 1).substr(w - 4)},
         {11, 6}},
        {"one in the last column", w, 1, {at(w, "a"), ""}, {11, 1}},
        {"two from the last column", w, 2, {"", "ab"}, {11, 3}},
        {"nothing", w, 0, {"", ""}, {10, w}},
    };
    if (mode == 0) {
        screen.setScreenMode(0);
    } else {
        screen.setScreenMode(7);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clearScreen();
        screen.locate(10, c.column);
        screen.printText(pattern(c.length));
        EXPECT_EQ(rowText(display(), 10), c.rows[0]);
        EXPECT_EQ(rowText(display(), 11), c.rows[1]);
        EXPECT_EQ(cursorOf(screen), c.cursor);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, Placement, ::testing::Values(7, 0),
                         [](const auto& test) { return test.param == 7 ? "graphics" : "text"; });

TEST_F(ScreenTest, AnEndLineAfterAFullRowLeavesOneEmptyRow) {
    screen.setScreenMode(7);
    screen.locate(5, 1);
    screen.printText(pattern(40));
    // The full row has a wrap waiting: it leads to row 6, and the line end then goes on to row 7.
    screen.endLine();
    EXPECT_EQ(cursorOf(screen), (std::pair{7, 1}));
    screen.locate(5, 31);
    screen.printText("ab");
    screen.endLine();
    // The marker of the check above still stands on row 7. The new one on row 6 is found first
    // because the search runs downwards.
    EXPECT_EQ(cursorOf(screen), (std::pair{6, 1}));
}

struct ScrollCase {
    std::string name;
    std::function<void(TextScreen&)> steps;
    // Rows 1, 22, 23, 24 and 25 afterwards.
    std::vector<std::string> rows;
    std::pair<int, int> cursor;
};

class Scrolling : public ScreenTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        // The text screen of mode 0 from the graphics screen is 40 columns wide like it.
        screen.setScreenMode(7);
        if (GetParam() == 0) {
            screen.setScreenMode(0);
        }
    }
    // Labels the rows so that a scroll can be read off the numbers. Each row is reached with
    // locate rather than endLine, which would scroll at the bottom.
    void markRows() {
        screen.clearScreen();
        for (int row = 1; row <= 25; ++row) {
            screen.locate(row, 1);
            screen.printText("ROW " + std::to_string(row));
        }
    }
};

TEST_P(Scrolling, RowsOneTo24ScrollAndTheWrapAtTheirBottomWaits) {
    const std::string xs(40, 'x');
    // Filling the last column of row 24 or 25 does not scroll at once; the wrap waits for the next
    // output, and locate cancels it. A scroll moves rows 1 to 24 up by one and leaves row 25 in
    // place. The label left in row 1 therefore tells how many scrolls took place: ROW 2 means one,
    // ROW 3 means two.
    const std::vector<ScrollCase> cases = {
        {"a full row 24 waits: nothing is scrolled yet",
         [&](TextScreen& s) {
             s.locate(24, 1);
             s.printText(xs);
         },
         {"ROW 1", "ROW 22", "ROW 23", xs, "ROW 25"},
         {24, 1}},
        {"a full row 24, then endLine: the wrap and the line end both scroll",
         [&](TextScreen& s) {
             s.locate(24, 1);
             s.printText(xs);
             // The waiting wrap scrolls first and the line end scrolls again, which takes the x
             // row from 24 to 22.
             s.endLine();
         },
         {"ROW 3", xs, "", "", "ROW 25"},
         {24, 1}},
        {"a full row 24, then an item that does not fit: the wrap and the placement both scroll",
         [&](TextScreen& s) {
             s.locate(24, 1);
             s.printText(xs);
             // Two characters do not fit behind the full row, so the item is placed on a new row
             // on top of the wrap. The single z of the next case needs the wrap alone.
             s.printText("zz");
         },
         {"ROW 3", xs, "", "zz", "ROW 25"},
         {24, 3}},
        {"a full row 24, then one character: the wrap alone scrolls",
         [&](TextScreen& s) {
             s.locate(24, 1);
             s.printText(xs);
             s.printText("z");
         },
         {"ROW 2", "ROW 23", xs, "z", "ROW 25"},
         {24, 2}},
        {"locate drops the waiting wrap",
         [&](TextScreen& s) {
             s.locate(24, 1);
             s.printText(xs);
             s.locate(24, 1);
             s.printText("L");
         },
         {"ROW 1", "ROW 22", "ROW 23", "L" + xs.substr(1), "ROW 25"},
         {24, 2}},
        {"a full row 25 waits too, and row 25 stays",
         [&](TextScreen& s) {
             s.locate(25, 1);
             s.printText(xs);
             s.printText("y");
         },
         {"ROW 2", "ROW 23", "ROW 24", "y", xs},
         {24, 2}},
        {"endLine from row 25 stands on row 24",
         [&](TextScreen& s) {
             s.locate(25, 3);
             // Overwrites the W of ROW 25, and the changed label has to stay on row 25 while the
             // rows above scroll.
             s.printText("A");
             s.endLine();
         },
         {"ROW 2", "ROW 23", "ROW 24", "", "ROA 25"},
         {24, 1}},
        {"many endLines never move row 25",
         [&](TextScreen& s) {
             s.locate(1, 1);
             // 23 line ends reach row 24 and the other 37 scroll, more than the 24 needed to push
             // out all the labels above row 25.
             for (int i = 0; i < 60; ++i) {
                 s.endLine();
             }
         },
         {"", "", "", "", "ROW 25"},
         {24, 1}},
        {"a long item wraps through the scroll",
         [&](TextScreen& s) {
             s.locate(23, 1);
             // 80 characters fill rows 23 and 24; the last one sets off the wrap, whose single
             // scroll moves the two full rows to 22 and 23.
             s.printText(pattern(81));
         },
         {"ROW 2", pattern(40), pattern(80).substr(40), pattern(81).substr(80), "ROW 25"},
         {24, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        markRows();
        c.steps(screen);
        // The rows are collected before cursorOf, whose marker would carry out a waiting wrap and
        // scroll them.
        const std::vector<std::string> rows = {rowText(display(), 1), rowText(display(), 22),
                                               rowText(display(), 23), rowText(display(), 24),
                                               rowText(display(), 25)};
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cursorOf(screen), c.cursor);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, Scrolling, ::testing::Values(7, 0),
                         [](const auto& test) { return test.param == 7 ? "graphics" : "text"; });

TEST_F(ScreenTest, TheGraphicsScrollMovesDrawingsOfRowsOneTo24Only) {
    screen.setScreenMode(7);
    // Text row r covers pixel rows 8 * (r - 1) to 8 * r - 1, so row 3 is 16 to 23. One scroll
    // takes 8 off y: this box ends up at 8 to 15 and the next at 176 to 183, while the row 25 box
    // stays.
    drawing.fillBox(3, 16, 5, 23, 6);      // in row 3
    drawing.fillBox(0, 184, 7, 191, 6);    // all of row 24's first cell
    drawing.fillBox(0, 192, 319, 199, 1);  // row 25
    screen.locate(24, 1);
    screen.endLine();
    Points expected;
    for (int y = 8; y <= 15; ++y) {
        for (int x = 3; x <= 5; ++x) {
            expected.insert({x, y});
        }
    }
    for (int y = 176; y <= 183; ++y) {
        for (int x = 0; x <= 7; ++x) {
            expected.insert({x, y});
        }
    }
    for (int y = 192; y <= 199; ++y) {
        for (int x = 0; x <= 319; ++x) {
            expected.insert({x, y});
        }
    }
    // Comparing the whole set also shows that row 24 is blank after the scroll and that no copy
    // remains at an old place.
    EXPECT_EQ(litPixels(display()), expected);
    EXPECT_EQ(display().pixel(0, 199), 1);
}

TEST_F(ScreenTest, ANumberIsOneItemForThePlacementRule) {
    screen.setScreenMode(7);
    screen.locate(1, 30);
    screen.printText("Paino:");
    // The label takes columns 30 to 35, and the five characters of the number, blanks included,
    // just fit into 36 to 40.
    screen.printNumber(120);
    EXPECT_EQ(rowText(display(), 1), std::string(29, ' ') + "Paino: 120");
    screen.locate(3, 36);
    screen.printNumber(2000);  // " 2000 " needs columns 36 to 41
    EXPECT_EQ(rowText(display(), 3), "");
    EXPECT_EQ(rowText(display(), 4), " 2000");
    EXPECT_EQ(cursorOf(screen), (std::pair{4, 7}));
    screen.locate(6, 1);
    screen.printNumber(-3);
    // Two blanks separate the numbers: the one that follows -3 and the one in place of the sign of
    // 12.5.
    screen.printNumber(12.5F);
    EXPECT_EQ(rowText(display(), 6), "-3  12.5");
}

TEST_F(ScreenTest, TheStartingScreenIsTheTerminal) {
    screen.printNumber(1234);
    screen.endLine();
    // On the starting screen neither locate nor clearScreen may add anything to the terminal
    // output, though locate still checks its range against 80 columns.
    screen.locate(25, 80);
    screen.clearScreen();
    screen.printText("Olet muuttanut enn\x84tyksi\x84!!!");
    screen.endLine();
    screen.setScreenMode(7);
    // Text printed in graphics mode must not reach the terminal; output there resumes after
    // restoreStartupMode.
    screen.printText("on the window");
    screen.restoreStartupMode();
    EXPECT_EQ(display().mode, VideoMode::Startup);
    screen.printText("Error");
    EXPECT_EQ(pc.terminalOutput(), " 1234 \nOlet muuttanut enn\x84tyksi\x84!!!\nError");
    EXPECT_EQ(errorOf([&] { screen.locate(1, 81); }), 5);
}

TEST_F(ScreenTest, EveryOperationCostsOneConsoleOperation) {
    // The cost is an option given when a machine is built, so this test needs its own machine,
    // screen and keyboard instead of the fixture's.
    SimulatedPc::Options options = quietOptions();
    options.operationCost = std::chrono::microseconds(3);
    SimulatedPc timed(options, noFiles);
    Keyboard keys(timed);
    TextScreen text(timed, keys);
    LineInput line(timed, text, keys);
    Drawing draw(timed, text);
    timed.attachDisplay(text.display());
    // readKey takes the a; inputLine gets the b and the Enter that ends its line.
    for (char key : std::string("ab\r")) {
        timed.queueKey(Nanoseconds{0}, platform::KeyEvent{static_cast<std::uint8_t>(key), 0});
    }
    // The calls run in this order and build on each other: graphics mode comes first, and the 45
    // characters from row 24 wrap and scroll. The time must be the same 3 microseconds however
    // much a call paints.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"setScreenMode", [&] { text.setScreenMode(7); }},
        {"setScreenMode again", [&] { text.setScreenMode(7); }},
        {"clearScreen", [&] { text.clearScreen(); }},
        {"setColour", [&] { text.setColour(3); }},
        {"locate", [&] { text.locate(24, 1); }},
        {"printText", [&] { text.printText(std::string(45, '-')); }},
        {"printNumber", [&] { text.printNumber(-3); }},
        {"endLine", [&] { text.endLine(); }},
        {"readKey", [&] { keys.readKey(); }},
        {"inputLine", [&] { line.inputLine("Nimi"); }},
        {"drawLine", [&] { draw.drawLine(0, 0, 300, 100); }},
        {"drawLine in a colour", [&] { draw.drawLine(0, 0, 300, 100, 2); }},
        {"fillBox", [&] { draw.fillBox(0, 0, 300, 100); }},
        {"fillBox in a colour", [&] { draw.fillBox(0, 0, 300, 100, 2); }},
        {"drawCircle", [&] { draw.drawCircle(50, 50, 5, 2); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const auto before = timed.elapsed();
        call();
        EXPECT_EQ(timed.elapsed() - before, std::chrono::microseconds(3));
    }
}

TEST_F(ScreenTest, EveryChangeOnTheScreenRaisesTheGeneration) {
    // Order matters here as well, since each call acts on the mode and contents left by the ones
    // before it.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"switch to graphics", [&] { screen.setScreenMode(7); }},
        {"print", [&] { screen.printText("a"); }},
        {"scroll",
         [&] {
             screen.locate(24, 1);
             screen.endLine();
         }},
        {"clear", [&] { screen.clearScreen(); }},
        {"switch to text", [&] { screen.setScreenMode(0); }},
        {"print on text", [&] { screen.printText("a"); }},
        {"back to the start", [&] { screen.restoreStartupMode(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const auto before = display().generation;
        call();
        EXPECT_GT(display().generation, before);
    }
}

}  // namespace
}  // namespace console::testing
