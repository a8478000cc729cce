// The prompted input of one line, on the text screen and the graphics screen alike.

#include "console/line_input.h"

#include <cstdint>

#include "console/text_screen.h"
#include "platform/pc_keys.h"

namespace console {

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEscape = 27;

enum class Edit { Finish, EraseOne, EraseAll, Add };

Edit editFor(platform::KeyEvent key) {
    if (key.code == kEnter) {
        return Edit::Finish;
    }
    if (key.code == kBackspace || (key.code == 0 && key.scan == platform::scan::kLeft)) {
        return Edit::EraseOne;
    }
    if (key.code == kEscape) {
        return Edit::EraseAll;
    }
    return Edit::Add;
}

// Applies one typed key to the line, showing each added and removed character through
// `added` and `removed`. False when the key ends the line.
template <typename Added, typename Removed>
bool editLine(Text& line, platform::KeyEvent key, Added added, Removed removed) {
    const Edit edit = editFor(key);
    if (edit == Edit::Finish) {
        return false;
    }
    if (edit == Edit::Add) {
        if (line.size() < kMaxLineLength) {
            line.push_back(static_cast<char>(key.code));
            added(key.code);
        }
        return true;
    }
    do {
        if (line.empty()) {
            break;
        }
        line.pop_back();
        removed();
    } while (edit == Edit::EraseAll);
    return true;
}

}  // namespace

Text firstInputItem(const Text& line) {
    std::size_t start = line.find_first_not_of(" \t\n");
    if (start == Text::npos) {
        return {};
    }
    if (line[start] == '"') {
        ++start;
        const std::size_t end = line.find('"', start);
        return line.substr(start, end == Text::npos ? Text::npos : end - start);
    }
    const std::size_t end = line.find(',', start);
    return line.substr(start, end == Text::npos ? Text::npos : end - start);
}

Text TextScreen::inputLine(const Text& prompt) {
    machine_.consoleOperation();
    const Text shownPrompt = prompt + "? ";
    if (onTerminal()) {
        return terminalInputLine(shownPrompt);
    }
    writeCharacters(shownPrompt);
    // The cursor shows where the next character goes, so a deferred wrap is made now.
    makeDeferredWrap();
    const bool textCursorWasShown = display_.textCursorShown;
    Text line;
    const auto added = [&](std::uint8_t code) { writeCharacter(code, false); };
    const auto removed = [&] { eraseBack(); };
    for (bool typing = true; typing;) {
        showInputCursor();
        const platform::KeyEvent key = keyboard_.nextKey();
        hideInputCursor();
        typing = editLine(line, key, added, removed);
    }
    if (display_.mode == platform::VideoMode::Text) {
        display_.textCursorShown = textCursorWasShown;
        markChanged();
    }
    lineEnd();
    return firstInputItem(line);
}

Text TextScreen::terminalInputLine(const Text& shownPrompt) {
    machine_.writeTerminal(shownPrompt);
    Text line;
    const auto added = [&](std::uint8_t code) {
        // Code 0 shows as a blank.
        machine_.writeTerminal(code == 0 ? Text(" ") : Text(1, static_cast<char>(code)));
    };
    const auto removed = [&] { machine_.writeTerminal("\b \b"); };
    while (editLine(line, keyboard_.nextKey(), added, removed)) {
    }
    lineEnd();
    return firstInputItem(line);
}

void TextScreen::showInputCursor() {
    if (display_.mode == platform::VideoMode::Graphics) {
        invertCell(row_, column_);
    } else {
        display_.textCursorShown = true;
        display_.textCursorRow = row_ - 1;
        display_.textCursorColumn = column_ - 1;
        markChanged();
    }
}

void TextScreen::hideInputCursor() {
    // Inverting the cell again restores it; the text cursor just moves with the next show.
    if (display_.mode == platform::VideoMode::Graphics) {
        invertCell(row_, column_);
    }
}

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
