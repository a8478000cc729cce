#pragma once

// The end of what a desktop's terminal got, kept for the message that shows how a run ended
// when nobody sees the terminal (a game started from a desktop launcher or Explorer).

#include <string>
#include <string_view>

namespace platform::desktop {

class TerminalTail {
  public:
    // Text the terminal got, in UTF-8.
    void add(std::string_view utf8);
    // The last line with anything in it, or "" (the error line, the tamper message).
    std::string lastLine() const;
    // Whether the text so far ends inside a line.
    bool lineOpen() const { return lineOpen_; }

  private:
    std::string tail_;
    bool lineOpen_ = false;
};

}  // namespace platform::desktop
