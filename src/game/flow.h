#pragma once

// The game's flow: the start-up, then one loop of states.

#include <functional>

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

// Told of each state before it runs, with the game as it stands then: for a reader of a run's
// course (the lifts of a replay), which only looks.
using StateWatcher = std::function<void(const Game& game, GameState next)>;

// The whole game, from the record load to the end of the program.
void run(console::Console& console);
void runWatched(console::Console& console, const StateWatcher& watcher);
// The same with `observer` told of the weight and of every step of a lift.
void runObserved(console::Console& console, LiftObserver& observer,
                 const StateWatcher& watcher = {});

}  // namespace game
