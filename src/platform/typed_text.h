#pragma once

// Typed text, as a desktop or a browser delivers it, turned into the key events of the PC's
// keyboard service.

#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace platform {

// UTF-8 text as key events of code page 437, one a character. A character that code page 437
// lacks is dropped alone; control characters are dropped too (they come from key presses,
// never from text).
std::vector<KeyEvent> translateText(std::string_view utf8);

}  // namespace platform
