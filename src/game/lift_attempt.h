#pragma once

// The lift attempt: paced steps of pushes against the weight, then the result, the wait for
// the space bar, and the stop for a machine too slow for the pace.

#include <optional>

#include "game/flow.h"
#include "game/game.h"

namespace game {

// The whole attempt: its start, then steps until the lift is won or lost (Result) or the
// machine falls behind the pace (TooSlowStop).
GameState attempt(Game& game);

// The attempt's start: the resting figure erased, the bar lifted to its starting height.
void startAttempt(Game& game);
// One step of the attempt; the next state when the attempt ends on it.
std::optional<GameState> attemptStep(Game& game);

// The result message and a new record; then WaitForSpace.
GameState result(Game& game);
// Drops keys until the space bar: PlayEntry.
GameState waitForSpace(Game& game);
// The too-slow message, again and again until the space bar ends the program.
[[noreturn]] void tooSlowStop(Game& game);

}  // namespace game
