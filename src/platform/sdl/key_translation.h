#pragma once

// The desktop's key events turned into the key events of the PC's keyboard service.

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_rules.h"
#include "platform/machine.h"

namespace platform::sdl {

using platform::KeyMeaning;
using platform::TranslatedKey;

// The meaning of a key going down, by the rules every desktop shares (translateKeyPress).
TranslatedKey translateKeyDown(const SDL_Keysym& pressed);

}  // namespace platform::sdl
