#pragma once

// The two screens that end the program: a machine too slow for the lift, and a record file
// edited by hand.

#include "game/game.h"

namespace game {

// The too-slow message, again and again until the space bar ends the program.
[[noreturn]] void tooSlowStop(Game& game);
// The record was edited by hand: the message, then the program ends at a key press.
[[noreturn]] void tamperStop(Game& game);

}  // namespace game
