#pragma once

// The title screen: the game's name and instructions, then "q" quits and any other key plays.

#include "game/flow.h"
#include "game/game.h"

namespace game {

// Draws the title screen and polls until a key comes; ProgramEnd on "q", else PlayEntry.
GameState title(Game& game);

}  // namespace game
