/*
 * Turns key events into a line of text and shows each change as it is typed. TypedLine alone
 * decides what a key does and answers with a LineEdit; one loop plays that edit on the screen, the
 * other on the terminal, so both follow the same rule. When Enter comes, firstInputItem cuts the
 * result out of the line, and the rest of the line is dropped.
 */
#include "console/line_input.h"

#include "console/character_codes.h"
#include "platform/scan_codes.h"

namespace console {

namespace {

constexpr std::size_t kMaxLineLength = 255;

}  // namespace

LineEdit TypedLine::apply(platform::KeyEvent key) {
    LineEdit edit;
    if (key.code == kEnter) {
        edit.finished = true;
    } else if (key.code == kBackspace || (key.code == 0 && key.scan == platform::scan::kLeft)) {
        // An empty line reports nothing erased, which keeps the echo from eating into the prompt
        // and the resize below from going under zero.
        edit.erased = text_.empty() ? 0 : 1;
    } else if (key.code == kEscape) {
        // The whole length is reported before the resize: Esc on "ABC" gives erased 3 and a new
        // size of 3 - 3 = 0.
        edit.erased = text_.size();
    } else if (text_.size() < kMaxLineLength) {
        // A key on a full line falls through with an empty edit, so nothing is stored or echoed.
        // Extended keys other than the left arrow are stored as code 0.
        edit.added = key.code;
        text_.push_back(static_cast<char>(key.code));
    }
    text_.resize(text_.size() - edit.erased);
    return edit;
}

Text firstInputItem(const Text& line) {
    std::size_t start = line.find_first_not_of(" \t\n");
    if (start == Text::npos) {
        return {};
    }
    if (line[start] == '"') {
        // In "a,b",c typed with its quotes, start becomes 1 and end is 4, so the 3 characters a,b
        // are returned, comma included.
        ++start;
        const std::size_t end = line.find('"', start);
        return line.substr(start, end == Text::npos ? Text::npos : end - start);
    }
    const std::size_t end = line.find(',', start);
    return line.substr(start, end == Text::npos ? Text::npos : end - start);
}

Text LineInput::inputLine(const Text& prompt) {
    machine_.consoleOperation();
    const Text shownPrompt = prompt + "? ";
    if (screen_.onTerminal()) {
        return terminalInputLine(shownPrompt);
    }
    screen_.writeCharacters(shownPrompt);
    // The cursor shows where the next character goes, so a deferred wrap is made now.
    screen_.makeDeferredWrap();
    platform::DisplayMemory& display = screen_.display();
    const bool textCursorWasShown = display.textCursorShown;
    TypedLine line;
    for (;;) {
        showInputCursor();
        const LineEdit edit = line.apply(keyboard_.nextKey());
        // The cursor is hidden before the echo moves it: in graphics mode the second inversion
        // must hit the same cell as the first.
        hideInputCursor();
        if (edit.finished) {
            break;
        }
        for (std::size_t i = 0; i < edit.erased; ++i) {
            screen_.eraseBack();
        }
        if (edit.added) {
            screen_.writeCharacter(*edit.added, false);
        }
    }
    if (display.mode == platform::VideoMode::Text) {
        display.textCursorShown = textCursorWasShown;
        screen_.markChanged();
    }
    screen_.lineEnd();
    return firstInputItem(line.text());
}

Text LineInput::terminalInputLine(const Text& shownPrompt) {
    machine_.writeTerminal(shownPrompt);
    TypedLine line;
    for (LineEdit edit = line.apply(keyboard_.nextKey()); !edit.finished;
         edit = line.apply(keyboard_.nextKey())) {
        for (std::size_t i = 0; i < edit.erased; ++i) {
            // Backspace only moves the terminal's cursor, so a blank overwrites the character and
            // a second backspace returns to its place.
            machine_.writeTerminal("\b \b");
        }
        if (edit.added) {
            // Code 0 shows as a blank.
            machine_.writeTerminal(*edit.added == 0 ? Text(" ")
                                                    : Text(1, static_cast<char>(*edit.added)));
        }
    }
    screen_.lineEnd();
    return firstInputItem(line.text());
}

void LineInput::showInputCursor() {
    platform::DisplayMemory& display = screen_.display();
    if (display.mode == platform::VideoMode::Graphics) {
        screen_.invertCell(screen_.cursorRow(), screen_.cursorColumn());
    } else {
        display.textCursorShown = true;
        // The screen counts rows and columns from 1, the display memory from 0.
        display.textCursorRow = screen_.cursorRow() - 1;
        display.textCursorColumn = screen_.cursorColumn() - 1;
        screen_.markChanged();
    }
}

void LineInput::hideInputCursor() {
    // Inverting the cell again restores it; the text cursor just moves with the next show.
    if (screen_.display().mode == platform::VideoMode::Graphics) {
        screen_.invertCell(screen_.cursorRow(), screen_.cursorColumn());
    }
}

}  // namespace console
