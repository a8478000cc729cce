#pragma once

// The lift attempt: paced steps of pushes against the weight until the lift is won or lost,
// or the machine falls behind the pace.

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

}  // namespace game
