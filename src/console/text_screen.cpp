/*
 * Keeps one picture of the display in memory and prints on it at a cursor counted from 1, in
 * whichever of three modes is current. In the starting mode printed text goes to the machine's
 * terminal; the text screen stores character cells and the graphics screen paints glyph pixels.
 * The operations the game calls charge the machine once with consoleOperation and then use helpers
 * that charge nothing, so one item costs the same however many characters or row moves it takes.
 * Changes to the picture end in markChanged, which raises the generation.
 */
#include "console/text_screen.h"

#include <algorithm>

#include "console/error_numbers.h"
#include "console/number_text.h"
#include "console/run_time_error.h"
#include "platform/font8x8.h"

namespace console {

namespace {

using platform::VideoMode;

constexpr int kGraphicsColumns = 40;
constexpr int kStartupColumns = 80;
// Rows 1 to this one scroll; the row below them never does.
constexpr int kScrollRows = 24;

}  // namespace

TextScreen::TextScreen(platform::Machine& machine, Keyboard& keyboard) : machine_(machine) {
    keyboard.watchScreen(display_);
}

// Startup leaves the switch and shares the last return, which also gives the function a value for
// a mode outside the enum. textColumns counts only on the text screen.
int TextScreen::width() const {
    switch (display_.mode) {
        case VideoMode::Graphics:
            return kGraphicsColumns;
        case VideoMode::Text:
            return display_.textColumns;
        case VideoMode::Startup:
            break;
    }
    return kStartupColumns;
}

// Asking for the mode already shown keeps the picture and the cursor: graphics only gets colour 15
// back, and text changes nothing. The test for available graphics comes first, so it also refuses
// a repeated request.
void TextScreen::setScreenMode(int mode) {
    machine_.consoleOperation();
    if (mode == GraphicsScreenMode) {
        if (!graphicsAvailable_) {
            throw RunTimeError{IllegalFunctionCall};
        }
        if (display_.mode == VideoMode::Graphics) {
            colour_ = 15;
        } else {
            switchTo(VideoMode::Graphics, kGraphicsColumns);
        }
    } else if (mode == TextScreenMode) {
        // The starting screen is 80 columns wide; the graphics screen's grid is 40.
        if (display_.mode != VideoMode::Text) {
            switchTo(VideoMode::Text,
                     display_.mode == VideoMode::Graphics ? kGraphicsColumns : kStartupColumns);
        }
    } else {
        throw RunTimeError{IllegalFunctionCall};
    }
}

// The colours can be set after the blanking because enterBlank fills with default cells and does
// not read them.
void TextScreen::switchTo(VideoMode mode, int columns) {
    enterBlank(mode, columns);
    colour_ = mode == VideoMode::Graphics ? 15 : 7;
    background_ = 0;
    machine_.present();
}

void TextScreen::enterBlank(VideoMode mode, int columns) {
    display_.mode = mode;
    display_.textColumns = columns;
    display_.textCursorShown = false;
    blankScreen();
    // Homing also drops a deferred wrap; one carried over from the old mode would move the cursor
    // on the first character of the new screen.
    homeCursor();
    markChanged();
}

void TextScreen::homeCursor() {
    row_ = 1;
    column_ = 1;
    wrapPending_ = false;
}

// Clears pixels and cells whatever the mode, so neither holds an old picture at a later switch.
// The caller marks the change.
void TextScreen::blankScreen() {
    display_.pixels.fill(0);
    display_.cells.fill(platform::TextCell{});
}

void TextScreen::restoreStartupMode() {
    if (display_.mode != VideoMode::Startup) {
        enterBlank(VideoMode::Startup, kStartupColumns);  // the colours stay as they are
    }
    machine_.present();
}

// The colours stay, and on the text screen they fill the blank cells. In the starting mode only
// the cursor goes home.
void TextScreen::clearScreen() {
    machine_.consoleOperation();
    if (display_.mode == VideoMode::Graphics) {
        display_.pixels.fill(0);
    } else if (display_.mode == VideoMode::Text) {
        const platform::TextCell blank{' ', static_cast<std::uint8_t>(colour_),
                                       static_cast<std::uint8_t>(background_)};
        // Rows lie packed at the current width, so the fill covers 25 x 40 = 1000 cells or 25 x 80
        // = 2000.
        std::fill_n(display_.cells.begin(), platform::kTextRows * display_.textColumns, blank);
    }
    homeCursor();
    markChanged();
}

void TextScreen::setColour(int colour) {
    machine_.consoleOperation();
    // Only the low four bits count: 16 becomes 0 and 31 becomes 15.
    colour_ = colour & 15;
}

// Row 25 is allowed although it never scrolls. A refused position leaves the cursor and any
// deferred wrap as they were.
void TextScreen::locate(int row, int column) {
    machine_.consoleOperation();
    if (row < 1 || row > platform::kTextRows || column < 1 || column > width()) {
        throw RunTimeError{IllegalFunctionCall};
    }
    row_ = row;
    column_ = column;
    wrapPending_ = false;
}

void TextScreen::printText(const Text& text) {
    machine_.consoleOperation();
    printItem(text);
}

void TextScreen::printNumber(float value) {
    machine_.consoleOperation();
    printItem(numberText(value));
}

void TextScreen::endLine() {
    machine_.consoleOperation();
    lineEnd();
}

void TextScreen::printItem(const Text& text) {
    if (onTerminal()) {
        machine_.writeTerminal(text);
        return;
    }
    // An item that fits on a row but not in the rest of this one starts on the next row, moved
    // there as a line end moves (after a deferred wrap that is a second move).
    const int length = static_cast<int>(text.size());
    // With 40 columns and the cursor at column 38, three characters end at column 40 and stay,
    // while five would end at 42 and move down. An item longer than a row starts where the cursor
    // is and wraps as it goes.
    if (length <= width() && column_ + length - 1 > width()) {
        lineEnd();
    }
    writeCharacters(text);
}

void TextScreen::writeCharacters(const Text& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        writeCharacter(static_cast<std::uint8_t>(text[i]), i + 1 == text.size());
    }
}

// Below row 24 a full row moves on at once. At row 24 or 25 the last character of an item leaves
// the cursor on the last column with the wrap pending, so the picture does not scroll until more
// is written.
void TextScreen::writeCharacter(std::uint8_t character, bool lastOfItem) {
    makeDeferredWrap();
    paintCell(row_, column_, character);
    if (column_ < width()) {
        ++column_;
    } else if (lastOfItem && row_ >= kScrollRows) {
        // The scroll waits for the next character or line end.
        wrapPending_ = true;
    } else {
        nextRow();
    }
}

void TextScreen::makeDeferredWrap() {
    if (wrapPending_) {
        wrapPending_ = false;
        nextRow();
    }
}

// Leaving row 24 or row 25 scrolls and lands on row 24, so text on row 25 stays until something is
// printed over it.
void TextScreen::nextRow() {
    if (row_ < kScrollRows) {
        ++row_;
    } else {
        scrollUp();
        row_ = kScrollRows;
    }
    column_ = 1;
}

void TextScreen::lineEnd() {
    if (onTerminal()) {
        machine_.writeTerminal("\n");
        return;
    }
    // A pending wrap is a move of its own: a line end after an item that filled row 24 scrolls
    // twice and leaves an empty row.
    makeDeferredWrap();
    nextRow();
}

void TextScreen::scrollUp() {
    using platform::kCellSize;
    using platform::kGraphicsWidth;
    if (display_.mode == VideoMode::Graphics) {
        auto& pixels = display_.pixels;
        const auto rowBytes = kCellSize * kGraphicsWidth;
        // Rows 2 to 24 move up one. The ranges overlap, which a forward copy allows because the
        // destination starts before the source.
        std::copy(pixels.begin() + rowBytes, pixels.begin() + kScrollRows * rowBytes,
                  pixels.begin());
        std::fill(pixels.begin() + (kScrollRows - 1) * rowBytes,
                  pixels.begin() + kScrollRows * rowBytes, 0);
    } else {
        auto& cells = display_.cells;
        const int columns = display_.textColumns;
        std::copy(cells.begin() + columns, cells.begin() + kScrollRows * columns, cells.begin());
        // The freed row 24 takes the current colours here, whereas on the graphics screen it turns
        // black.
        const platform::TextCell blank{' ', static_cast<std::uint8_t>(colour_),
                                       static_cast<std::uint8_t>(background_)};
        std::fill(cells.begin() + (kScrollRows - 1) * columns,
                  cells.begin() + kScrollRows * columns, blank);
    }
    markChanged();
}

// Takes a position from 1 and does not check it, so callers must stay inside the grid. Row 2,
// column 3 starts at pixel (16, 8).
void TextScreen::paintCell(int row, int column, std::uint8_t character) {
    using platform::kCellSize;
    if (display_.mode == VideoMode::Graphics) {
        // The whole cell: glyph pixels in the current colour, the rest black.
        const platform::Glyph& glyph = platform::glyph(character);
        const int left = (column - 1) * kCellSize;
        const int top = (row - 1) * kCellSize;
        const auto ink = static_cast<std::uint8_t>(colour_);
        for (int y = 0; y < kCellSize; ++y) {
            for (int x = 0; x < kCellSize; ++x) {
                // The highest bit of a glyph row is its leftmost pixel.
                const bool set = (glyph[y] & (0x80 >> x)) != 0;
                display_.pixel(left + x, top + y) = set ? ink : 0;
            }
        }
    } else {
        display_.cell(row - 1, column - 1) = platform::TextCell{
            character, static_cast<std::uint8_t>(colour_), static_cast<std::uint8_t>(background_)};
    }
    markChanged();
}

// Changes pixels only, never text cells. Colour 15 becomes 0 and 4 becomes 11, so a second call
// restores the cell.
void TextScreen::invertCell(int row, int column) {
    using platform::kCellSize;
    const int left = (column - 1) * kCellSize;
    const int top = (row - 1) * kCellSize;
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            auto& pixel = display_.pixel(left + x, top + y);
            pixel = static_cast<std::uint8_t>(15 - pixel);
        }
    }
    markChanged();
}

// From column 1 it goes back to the last column of the row above; at row 1, column 1 the cursor
// stays and that cell is blanked.
void TextScreen::eraseBack() {
    if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = width();
    }
    paintCell(row_, column_, ' ');
}

}  // namespace console
