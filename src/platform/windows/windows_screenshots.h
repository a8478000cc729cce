#pragma once

// Screenshots on the player's key: the picture as the player saw it (4:3, each screen pixel a
// whole block) as varstapunto-YYYYMMDD-HHMMSS.png in a directory, never over an existing file.

#include <optional>
#include <string>
#include <utility>

#include "platform/display_memory.h"

namespace platform::windows {

class WindowsScreenshots {
  public:
    // Into `directory` (UTF-8; "": the current directory).
    explicit WindowsScreenshots(std::string directory) : directory_(std::move(directory)) {}

    // Writes the screen and says so on standard error; the file's name (without the
    // directory), or nothing when it could not be written (said on standard error too).
    std::optional<std::string> take(const DisplayMemory& display) const;

  private:
    std::string directory_;
};

}  // namespace platform::windows
