/*
 * Converts code page 437 text to UTF-8, sends it out with a flush on each write, and keeps a
 * bounded tail of the same text, from which lastLine() later finds the closing message.
 */
#include "platform/sdl/terminal.h"

#include <unistd.h>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

// The terminal text kept for the message at the end.
constexpr std::size_t kTailSize = 4096;

void writeOut(std::FILE* file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

}  // namespace

void Terminal::write(std::string_view cp437) {
    if (cp437.empty()) {
        return;
    }
    const std::string text = cp437ToUtf8(cp437);
    writeOut(file_, text);
    tail_ += text;
    // The cut counts bytes, not lines: a tail of 4100 bytes loses its first 4.
    if (tail_.size() > kTailSize) {
        tail_.erase(0, tail_.size() - kTailSize);
    }
    lineOpen_ = text.back() != '\n';
}

void Terminal::endLine() {
    if (lineOpen_) {
        writeOut(file_, "\n");
        lineOpen_ = false;
    }
}

bool Terminal::seen() const {
    return ::isatty(::fileno(file_)) != 0;
}

std::string Terminal::lastLine() const {
    const auto last = tail_.find_last_not_of("\r\n ");
    if (last == std::string::npos) {
        return "";
    }
    // With the tail "a\nbc\r\n", last is 3 and lineStart 1, so "bc" is returned.
    const auto lineStart = tail_.find_last_of('\n', last);
    const auto first = lineStart == std::string::npos ? 0 : lineStart + 1;
    return tail_.substr(first, last - first + 1);
}

}  // namespace platform::sdl
