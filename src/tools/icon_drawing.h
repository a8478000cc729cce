#pragma once

// The game's icon: the lifter with the bar overhead, drawn by the game's own figure code on a
// simulated PC, cut out of the screen and scaled to a square.

#include <optional>

#include "platform/screen_image.h"

namespace tools {

// The icon as a square of `size` x `size` colour numbers; nothing when the figure drew
// nothing.
std::optional<platform::IndexedImage> drawIcon(int size);

}  // namespace tools
