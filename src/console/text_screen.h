#pragma once

// The display's two screen modes, the text cursor, the current colour, and printing on the
// character grid.

#include <cstdint>

#include "console/keyboard.h"
#include "console/text.h"
#include "platform/display_memory.h"
#include "platform/machine.h"

namespace console {

// The screen modes by the numbers the game passes to setScreenMode.
enum ScreenMode : int {
    TextScreenMode = 0,      // the text screen: 25 rows of 40 or 80 columns
    GraphicsScreenMode = 7,  // 320 x 200 pixels in 16 colours, a grid of 40 x 25 cells
};

class TextScreen {
  public:
    // The keyboard is told which screen to watch for changes.
    TextScreen(platform::Machine& machine, Keyboard& keyboard);

    void setScreenMode(int mode);  // a ScreenMode; any other number is refused: error 5
    void clearScreen();
    void setColour(int colour);
    void locate(int row, int column);  // outside the grid: error 5
    void printText(const Text& text);
    void printNumber(float value);
    void endLine();

    // --- For the other console services ---
    platform::DisplayMemory& display() { return display_; }
    const platform::DisplayMemory& display() const { return display_; }
    bool inGraphicsMode() const { return display_.mode == platform::VideoMode::Graphics; }
    int currentColour() const { return colour_; }
    void markChanged() { ++display_.generation; }
    // Whether the display offers the graphics screen at all (a hint at loading can take it).
    void setGraphicsAvailable(bool available) { graphicsAvailable_ = available; }
    // The end of the program: back to the terminal's text mode the program started in
    // (clearing the screen when that is a switch).
    void restoreStartupMode();

    // --- For line input, which echoes a typed line where the cursor is ---
    bool onTerminal() const { return display_.mode == platform::VideoMode::Startup; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // Characters at the cursor; the move after the last one of the run may be deferred.
    void writeCharacters(const Text& text);
    void writeCharacter(std::uint8_t character, bool lastOfItem);
    void makeDeferredWrap();
    void lineEnd();    // the line end of endLine, within an operation charged already
    void eraseBack();  // the cursor back one cell, that cell blanked
    void invertCell(int row, int column);

  private:
    int width() const;
    // A mode switch: the new mode blank, the cursor home, its starting colours.
    void switchTo(platform::VideoMode mode, int columns);
    // The display in the mode, blank, with the cursor home; the colours untouched.
    void enterBlank(platform::VideoMode mode, int columns);
    void homeCursor();  // row 1, column 1, no deferred wrap
    void blankScreen();
    // An item: the placement rule, then its characters.
    void printItem(const Text& text);
    void paintCell(int row, int column, std::uint8_t character);
    // To column 1 of the next row, scrolling rows 1 to 24 from rows 24 and 25.
    void nextRow();
    void scrollUp();

    platform::Machine& machine_;
    platform::DisplayMemory display_;
    int colour_ = 7;
    int background_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    bool graphicsAvailable_ = true;
};

}  // namespace console
