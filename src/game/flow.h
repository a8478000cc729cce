#pragma once

// The game's flow: the start-up, then one loop of states.

#include "game/game.h"

namespace game {

// The states of the flow: each screen returns the one that follows it.
enum class GameState {
    Start,
    Title,
    PlayEntry,
    PlayLoop,
    Attempt,
    Result,
    WaitForSpace,
    TooSlowStop,
    TamperStop,
    ProgramEnd,
};

// The start-up: the record loaded and checked, the check number printed, the variables set
// from the record. Title, or TamperStop when the check fails.
GameState start(Game& game);
// Runs one state and names the next.
GameState runState(Game& game, GameState state);

// The whole game, from the record load to the end of the program.
void run(console::Console& console);

}  // namespace game
