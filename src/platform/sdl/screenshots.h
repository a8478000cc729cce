#pragma once

// Screenshots on the player's key: the screen as varstapunto-NNN.png in a directory (the
// current one unless told), numbered on from the last one taken, never over an existing file.

#include <optional>
#include <string>
#include <utility>

#include "platform/display_memory.h"

namespace platform::sdl {

class Screenshots {
  public:
    // Into `directory` ("": the current directory).
    explicit Screenshots(std::string directory = "") : directory_(std::move(directory)) {}

    // Writes the screen and says so, with the file's full path, on standard error; the file's
    // name (without the directory), or nothing when there is no picture or it could not be
    // written (said on standard error too).
    std::optional<std::string> take(const DisplayMemory& display);

  private:
    std::string directory_;
    int number_ = 0;
};

}  // namespace platform::sdl
