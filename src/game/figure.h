#pragma once

// The lifter and the barbell, drawn from barY, headY, loadFactor and bodyColour, and erased by
// drawing them again in colour 0.

#include "game/game.h"

namespace game {

// The centre of the head stands this many pixels above the bar: headY = barY - 20 (before a
// lift's clamp at the highest head).
inline constexpr int kHeadAboveBar = 20;

void drawRestingFigure(Game& game);
void eraseRestingFigure(Game& game);
void eraseLiftingFigure(Game& game);
void drawLiftingFigure(Game& game);

}  // namespace game
