#pragma once

// A line typed after a prompt, echoed on the screen or the terminal: its editing rule, the
// same on both, and the item that a typed line gives.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/keyboard.h"
#include "console/text.h"
#include "console/text_screen.h"
#include "platform/machine.h"

namespace console {

// What one typed key did to the line, for the caller to show.
struct LineEdit {
    bool finished = false;              // Enter: the line is complete
    std::size_t erased = 0;             // characters taken from the end, last first
    std::optional<std::uint8_t> added;  // the character put at the end
};

// The line being typed: Enter ends it, Backspace and the left arrow take back the last
// character, Esc every character, and any other key adds its code while the line holds fewer
// than 255.
class TypedLine {
  public:
    LineEdit apply(platform::KeyEvent key);
    const Text& text() const { return text_; }

  private:
    Text text_;
};

// The first item of a typed line: after leading spaces, tabs and line feeds, the text between
// double quotes (to the end when the closing one is missing), or else up to the first comma.
Text firstInputItem(const Text& line);

class LineInput {
  public:
    LineInput(platform::Machine& machine, TextScreen& screen, Keyboard& keyboard)
        : machine_(machine), screen_(screen), keyboard_(keyboard) {}

    // Prompts, reads one typed line (echoed with a cursor where the next character goes),
    // returns its first item.
    Text inputLine(const Text& prompt);

  private:
    Text terminalInputLine(const Text& shownPrompt);
    void showInputCursor();
    void hideInputCursor();

    platform::Machine& machine_;
    TextScreen& screen_;
    Keyboard& keyboard_;
};

}  // namespace console
