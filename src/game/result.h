#pragma once

// After a lift: the result and a new record, then the wait for the space bar.

#include "game/flow.h"
#include "game/game.h"

namespace game {

// The result message and a new record; then WaitForSpace.
GameState result(Game& game);
// Drops keys until the space bar: PlayEntry.
GameState waitForSpace(Game& game);

}  // namespace game
