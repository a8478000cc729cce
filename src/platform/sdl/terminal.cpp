/*
 * Writes code page 437 text to a stream as UTF-8, flushed at once, and feeds the same text to
 * tail_, from which endLine and lastLine answer.
 */
#include "platform/sdl/terminal.h"

#include <unistd.h>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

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
    tail_.add(text);
}

void Terminal::endLine() {
    if (tail_.lineOpen()) {
        writeOut(file_, "\n");
        // The tail gets the newline too, so that it knows the line is closed.
        tail_.add("\n");
    }
}

bool Terminal::seen() const {
    return ::isatty(::fileno(file_)) != 0;
}

std::string Terminal::lastLine() const {
    return tail_.lastLine();
}

}  // namespace platform::sdl
