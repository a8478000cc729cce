#pragma once

// The play screen: status lines, the weight and the name, and the start of a lift.

#include "game/flow.h"
#include "game/game.h"

namespace game {

// Clears the screen and puts the lifter at rest.
void playEntry(Game& game);
// One pass of the play screen's loop: Title on "q", Attempt on "j" or "k", else PlayLoop.
GameState playLoopPass(Game& game);

}  // namespace game
