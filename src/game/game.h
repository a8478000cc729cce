#pragma once

#include "console/console.h"

namespace game {

// The whole game, from the record load to the end of the program.
void run(console::Console& console);

}  // namespace game
