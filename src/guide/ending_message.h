#pragma once

// What the window's message box says of a run that ended in failure, for a player who started
// the game from a launcher and never sees the terminal.

#include <optional>
#include <string>

namespace guide {

struct EndingMessage {
    std::string title;
    std::string text;
};

// From the terminal's last line (UTF-8: the error line, the tamper message) and the hint that
// names the record file and how to start afresh: why the window could not be opened (when it
// could not), the line as the game printed it, what it means in English, and the hint. An
// empty text when there is nothing to tell.
EndingMessage endingMessage(const std::string& lastLine, const std::optional<std::string>& hint,
                            const std::string& windowFailure = "");

}  // namespace guide
