#pragma once

// The lifter and the barbell, drawn from barY, headY, loadFactor and bodyColour, and erased by
// drawing them again in colour 0.

#include "game/game_context.h"

namespace game {

void drawRestingFigure(Game& game);
void eraseRestingFigure(Game& game);
void eraseLiftingFigure(Game& game);
void drawLiftingFigure(Game& game);

}  // namespace game
