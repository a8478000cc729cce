#pragma once

// Text that a desktop or a browser typed (UTF-8), as the key presses of the PC's keyboard
// service.

#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace platform {

// One key event of code page 437 per character; characters it lacks and control characters
// (those come from key presses, never from text) are dropped, each alone.
std::vector<KeyEvent> translateText(std::string_view utf8);

}  // namespace platform
