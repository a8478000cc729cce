/*
 * Keeps a bounded tail of the terminal's text and picks its last non-blank line.
 */
#include "platform/desktop/terminal_tail.h"

namespace platform::desktop {
namespace {

// The terminal text kept for the message at the end.
constexpr std::size_t kTailSize = 4096;

}  // namespace

void TerminalTail::add(std::string_view utf8) {
    // back() needs at least one character, and empty text must not change lineOpen_.
    if (utf8.empty()) {
        return;
    }
    tail_ += utf8;
    if (tail_.size() > kTailSize) {
        tail_.erase(0, tail_.size() - kTailSize);
    }
    lineOpen_ = utf8.back() != '\n';
}

std::string TerminalTail::lastLine() const {
    const auto last = tail_.find_last_not_of("\r\n ");
    if (last == std::string::npos) {
        return "";
    }
    // Searching back from the last visible character skips trailing line ends: "ok\nerror\r\n"
    // gives "error".
    const auto lineStart = tail_.find_last_of('\n', last);
    const auto first = lineStart == std::string::npos ? 0 : lineStart + 1;
    return tail_.substr(first, last - first + 1);
}

}  // namespace platform::desktop
