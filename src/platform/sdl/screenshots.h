#pragma once

// Screenshots on the player's key: the screen as varstapunto-NNN.png in the current
// directory, numbered on from the last one taken, never over an existing file.

#include <optional>
#include <string>

#include "platform/display_memory.h"

namespace platform::sdl {

class Screenshots {
  public:
    // Writes the screen and says so on standard error; the file's name, or nothing when there
    // is no picture or it could not be written (said on standard error too).
    std::optional<std::string> take(const DisplayMemory& display);

  private:
    int number_ = 0;
};

}  // namespace platform::sdl
