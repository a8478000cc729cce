/*
 * Checks inputLine, which writes a prompt and "? ", lets the player edit a line until Enter and
 * returns its first item. The call comes back only after Enter, so the tests queue their keys
 * beforehand, some with times, and schedule actions that look at the screen while it waits for the
 * next key. Most tests use the graphics screen, where the cursor is an inverted cell; the last two
 * cover the text screen and the terminal.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "screen_fixture.h"

namespace console::testing {
namespace {

using namespace std::chrono_literals;

class LineInputTest : public ScreenTest {
  protected:
    // Mode 7 gives the 25 rows of 40 cells, 8 by 8 pixels each, that invertedCell and the expected
    // wrapping positions count on.
    LineInputTest() { screen.setScreenMode(7); }

    // Typed keys: '\x01' stands for the left arrow and '\x02' for F1, both extended keys.
    void typeKeys(const std::string& keys, Nanoseconds at = Nanoseconds{0}) {
        // Every key of one call gets the same time, so keys that must arrive apart need separate
        // calls.
        for (char key : keys) {
            if (key == '\x01') {
                typeExtended(75, at);
            } else if (key == '\x02') {
                typeExtended(59, at);
            } else {
                type(std::string(1, key), at);
            }
        }
    }

    // The cell shown inverted: the one whose pixels are all white.
    std::pair<int, int> invertedCell() const {
        // Rows and columns count from 1, so {0, 0} can stand for no inverted cell.
        std::pair<int, int> found{0, 0};
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 40; ++column) {
                bool white = true;
                for (int y = 0; y < 8 && white; ++y) {
                    for (int x = 0; x < 8 && white; ++x) {
                        // Inverting an empty cell turns colour 0 into 15. A cursor over a drawing
                        // has other colours too and is not found here. Cell {2, 1} covers x 0 to 7
                        // and y 8 to 15.
                        white = display().pixel((column - 1) * 8 + x, (row - 1) * 8 + y) == 15;
                    }
                }
                if (white) {
                    EXPECT_EQ(found, (std::pair{0, 0})) << "two inverted cells";
                    found = {row, column};
                }
            }
        }
        return found;
    }
};

TEST_F(LineInputTest, TheTypedLineIsEditedAndItsFirstItemReturned) {
    struct Case {
        std::string name;
        std::string keys;
        std::string shown;  // the line on the screen after the prompt
        std::string result;
    };
    // The screen shows all that was typed, while the result is only the first item: leading blanks
    // go, an unquoted item ends at a comma and keeps its trailing spaces, and a quoted one ends at
    // the next quote with the rest dropped. An extended key such as F1 adds a code 0 character,
    // which looks like a space on the screen. That literal is split because "b" would otherwise be
    // read as part of the \x02 escape.
    const std::vector<Case> cases = {
        {"a name", "Matti\r", "Matti", "Matti"},
        {"only Enter", "\r", "", ""},
        {"leading spaces, up to the comma", "   Matti, Virtanen\r", "   Matti, Virtanen", "Matti"},
        {"spaces before the comma stay", "abc  ,d\r", "abc  ,d", "abc  "},
        {"tabs and line feeds are skipped too", " \t\n x y\r", " \t\n x y", "x y"},
        {"between quotes, comma included", "  \"Matti, V\"loppu\r", "  \"Matti, V\"loppu",
         "Matti, V"},
        {"a quote without its end runs to the end", "\"Matti, V\r", "\"Matti, V", "Matti, V"},
        {"a quote after the start is a character", "Ma\"tti\r", "Ma\"tti", "Ma\"tti"},
        {"empty quotes", "\"\"x\r", "\"\"x", ""},
        {"a comma first", ",Matti\r", ",Matti", ""},
        {"only spaces", "   \r", "", ""},
        {"Backspace removes the last character", "Mattu\bi\r", "Matti", "Matti"},
        {"so does the left arrow", "Mattu\x01i\r", "Matti", "Matti"},
        {"Backspace on an empty line does nothing", "\b\b\x01Ma\r", "Ma", "Ma"},
        {"Esc removes the whole line", "Pekka\x1bMatti\r", "Matti", "Matti"},
        {"Esc on an empty line does nothing", "\x1b\r", "", ""},
        {"other extended keys add code 0",
         "a\x02"
         "b\r",
         "a b", std::string("a\0b", 3)},
        {"case and code page 437 stay", "P\x8E\x84\r", "P\x8E\x84", "P\x8E\x84"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, and the X that the case before printed on row 21 would still
        // be there.
        screen.clearScreen();
        typeKeys(c.keys);
        screen.locate(20, 1);
        EXPECT_EQ(lineInput.inputLine("Anna uusi nimi"), c.result);
        const std::string row = "Anna uusi nimi? " + c.shown;
        // The expected row loses its trailing spaces to match rowText, so a lone Enter leaves
        // "Anna uusi nimi?" without the space after it.
        EXPECT_EQ(rowText(display(), 20), row.substr(0, row.find_last_not_of(' ') + 1));
        // No cursor may stay behind once the line has ended.
        EXPECT_EQ(invertedCell(), (std::pair{0, 0}));
        screen.printText("X");  // the line was ended
        EXPECT_EQ(rowText(display(), 21), "X");
    }
}

TEST_F(LineInputTest, TheLineHoldsAtMost255Characters) {
    screen.locate(1, 1);
    // Both y keys come when the line is full and are dropped, so Backspace removes the 255th x and
    // z takes its place. Had a y been kept, Backspace would have removed that instead.
    typeKeys(std::string(255, 'x') + "yy\bz\r");
    EXPECT_EQ(lineInput.inputLine(""), std::string(254, 'x') + "z");
    // "? " and 255 characters: six full rows and 17 cells of the seventh.
    for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(rowText(display(), row), std::string(40, 'x'));
    }
    EXPECT_EQ(rowText(display(), 7), std::string(16, 'x') + "z");
    EXPECT_EQ(rowText(display(), 8), "");
}

TEST_F(LineInputTest, TheCursorWrapsAndBacksUpAcrossRows) {
    screen.locate(1, 1);
    typeKeys(std::string(38, 'a'), 1s);
    typeKeys("b", 2s);
    typeKeys("\b", 3s);
    typeKeys("\b", 4s);
    typeKeys("c", 5s);
    typeKeys("\r", 6s);
    std::vector<std::pair<int, int>> cursor;
    // Keys arrive on whole seconds and the cursor is noted halfway between, at 0.5, 1.5 and so on
    // to 5.5 seconds. "? " and 38 letters fill row 1, so the cursor goes to {2, 1}; b moves it to
    // {2, 2}, the first Backspace returns it to {2, 1}, the second goes back over the row's edge
    // to {1, 40}, and c brings it to {2, 1} again.
    for (int half = 1; half <= 11; half += 2) {
        pc.scheduleAction(Nanoseconds{500ms} * half, [&] { cursor.push_back(invertedCell()); });
    }
    EXPECT_EQ(lineInput.inputLine(""), std::string(37, 'a') + "c");
    EXPECT_EQ(cursor,
              (std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {2, 2}, {2, 1}, {1, 40}, {2, 1}}));
    EXPECT_EQ(rowText(display(), 1), "? " + std::string(37, 'a') + "c");
    EXPECT_EQ(rowText(display(), 2), "");
    // The cursor already stood on the empty row 2 when Enter came, so the next output starts on
    // row 3.
    screen.printText("X");
    EXPECT_EQ(rowText(display(), 3), "X");
}

TEST_F(LineInputTest, ThePromptIsWrittenWhereTheCursorStandsAndWraps) {
    // Columns 35 to 40 have room for six characters, "Anna u", and the rest continues at the start
    // of row 2.
    screen.locate(1, 35);
    typeKeys("ok\r");
    EXPECT_EQ(lineInput.inputLine("Anna uusi nimi"), "ok");
    EXPECT_EQ(rowText(display(), 1), std::string(34, ' ') + "Anna u");
    EXPECT_EQ(rowText(display(), 2), "usi nimi? ok");
}

TEST_F(LineInputTest, APromptEndingAtTheBottomRightScrollsBeforeTheCursorShows) {
    // The prompt and "? " are 16 characters and fill columns 25 to 40 exactly. The screen scrolls
    // at once, which puts the prompt on row 23 and the cursor at {24, 1}; Enter scrolls it again,
    // so the prompt ends on row 22 and the answer on row 23.
    screen.locate(24, 25);
    typeKeys("ok\r", 1s);
    std::pair<int, int> cursor;
    pc.scheduleAction(500ms, [&] { cursor = invertedCell(); });
    EXPECT_EQ(lineInput.inputLine("Anna uusi nimi"), "ok");
    EXPECT_EQ(cursor, (std::pair{24, 1}));
    EXPECT_EQ(rowText(display(), 22), std::string(24, ' ') + "Anna uusi nimi?");
    EXPECT_EQ(rowText(display(), 23), "ok");
    EXPECT_EQ(rowText(display(), 24), "");
}

TEST_F(LineInputTest, TheCursorCellShowsInvertedAndIsRestored) {
    // Half of the cell at the cursor holds a drawing in colour 4.
    drawing.fillBox(128, 152, 131, 159, 4);
    const auto before = display().pixels;
    typeKeys("\r", 1s);
    std::vector<int> seen;
    pc.scheduleAction(500ms, [&] {
        // After 16 characters the cursor stands in column 17 of row 20, whose cell starts at x 128
        // and y 152. Two corners of the drawn half and two of the empty half are enough to tell
        // how each was inverted.
        seen = {display().pixel(128, 152), display().pixel(131, 159), display().pixel(132, 152),
                display().pixel(135, 159)};
    });
    screen.locate(20, 1);
    screen.setColour(0);
    EXPECT_EQ(lineInput.inputLine("Anna uusi nimi"), "");
    // Inverting takes the colour from 15: 4 becomes 11 and 0 becomes 15.
    EXPECT_EQ(seen, (std::vector<int>{11, 11, 15, 15}));
    // The prompt was written in colour 0, so the screen is as it was.
    EXPECT_EQ(display().pixels, before);
}

TEST_F(ScreenTest, OnTheTextScreenTheTextCursorShowsWhileTyping) {
    screen.setScreenMode(0);
    screen.locate(5, 3);
    type("ab", 1s);
    type("\r", 2s);
    std::vector<std::tuple<bool, int, int>> seen;
    // The first look comes before any key and the second after "ab" but before Enter.
    for (auto at : {500ms, 1500ms}) {
        pc.scheduleAction(at, [&] {
            seen.emplace_back(display().textCursorShown, display().textCursorRow,
                              display().textCursorColumn);
        });
    }
    EXPECT_EQ(lineInput.inputLine("N"), "ab");
    // These positions count from 0, while locate counts from 1. "N? " starts in column 3, so the
    // cursor waits in column 6, seen as 5, and two letters later as 7.
    EXPECT_EQ(seen, (std::vector<std::tuple<bool, int, int>>{{true, 4, 5}, {true, 4, 7}}));
    EXPECT_FALSE(display().textCursorShown);
    EXPECT_EQ(rowText(display(), 5), "  N? ab");
}

TEST_F(ScreenTest, OnTheStartingScreenTheLineIsTypedOnTheTerminal) {
    type(
        "ab\bc\x1b"
        "de\r");
    EXPECT_EQ(lineInput.inputLine("Nimi"), "de");
    // Each removed character is written as a step back, a space and another step back. Backspace
    // does this once for b, and Esc twice, for c and a.
    EXPECT_EQ(pc.terminalOutput(), "Nimi? ab\b \bc\b \b\b \bde\n");
}

}  // namespace
}  // namespace console::testing
