#pragma once

// The terminal the desktop program was started from: text goes out at once, and its end is
// kept for the message that shows how a run ended when nobody sees the terminal.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/desktop/terminal_tail.h"

namespace platform::sdl {

class Terminal {
  public:
    explicit Terminal(std::FILE* file) : file_(file) {}

    // Text in code page 437.
    void write(std::string_view cp437);
    // Ends the line the text so far left open, if any.
    void endLine();
    // Whether a person sees it (it is not a terminal when started from a desktop launcher).
    bool seen() const;
    // The last line with anything in it, or "" (the error line, the tamper message).
    std::string lastLine() const;

  private:
    std::FILE* file_;
    desktop::TerminalTail tail_;
};

}  // namespace platform::sdl
