/*
 * Turns code page 437 text into UTF-8, writes and flushes it, and hands the same text to the tail
 * that lastLine() reads.
 */
#include "platform/windows/windows_terminal.h"

#include <windows.h>

#include "platform/cp437.h"

namespace platform::windows {

void WindowsTerminal::write(std::string_view cp437) {
    const std::string text = cp437ToUtf8(cp437);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
    tail_.add(text);
}

bool WindowsTerminal::seen() {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    // Without a console window, a standard error of known type is enough.
    return ::GetConsoleWindow() != nullptr || (error != nullptr && error != INVALID_HANDLE_VALUE &&
                                               ::GetFileType(error) != FILE_TYPE_UNKNOWN);
}

}  // namespace platform::windows
