#pragma once

// Screenshots on the player's key: the picture as the player saw it (4:3, each screen pixel a
// whole block) as varstapunto-YYYYMMDD-HHMMSS.png in a directory (the current one unless
// told), never over an existing file and never through a symbolic link.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/display_memory.h"

namespace platform::sdl {

class Screenshots {
  public:
    using Now = std::function<std::time_t()>;

    // Into `directory` ("": the current directory), named by the local time `now` gives.
    explicit Screenshots(
        std::string directory = "", Now now = [] { return std::time(nullptr); })
        : directory_(std::move(directory)), now_(std::move(now)) {}

    // Writes the screen and says so, with the file's full path, on standard error; the file's
    // name (without the directory), or nothing when there is no picture or it could not be
    // written (said on standard error too).
    std::optional<std::string> take(const DisplayMemory& display);

  private:
    std::string directory_;
    Now now_;
};

}  // namespace platform::sdl
