#pragma once

// The console the program was started from, if any: text goes out at once, and its end is
// kept for the message box that shows how a run ended when nobody sees a console.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/desktop/terminal_tail.h"

namespace platform::windows {

class WindowsTerminal {
  public:
    explicit WindowsTerminal(std::FILE* file) : file_(file) {}

    // Text in code page 437.
    void write(std::string_view cp437);
    // The last line with anything in it (UTF-8), or "".
    std::string lastLine() const { return tail_.lastLine(); }
    // Whether anyone sees what the program writes: a console, or a file or pipe it was given
    // (started from Explorer it has none).
    static bool seen();

  private:
    std::FILE* file_;
    desktop::TerminalTail tail_;
};

}  // namespace platform::windows
