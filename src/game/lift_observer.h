#pragma once

// Whoever follows the game's lifts from outside it (what is said around the picture): told of
// the weight on the play screen and of every step of a lift, with the game's own variables.
// It only looks: it costs the game no console operation and changes no variable.

#include "game/game_variables.h"

namespace game {

// The bar's rows that end a lift: above kWinningBarY it is won, below kFallenBarY lost.
inline constexpr int kWinningBarY = 57;
inline constexpr int kFallenBarY = 120;
// The row the bar starts a lift from.
inline constexpr int kStartBarY = 110;

class LiftObserver {
  public:
    virtual ~LiftObserver() = default;

    // The play screen waits for a key, `v.weightKg` on the bar (told on every pass).
    virtual void weightShown(const GameVariables& v) = 0;
    // A lift starts: the bar at kStartBarY.
    virtual void liftStarted(const GameVariables& v) = 0;
    // A step of the lift is done: the bar at `v.barY`; `pushed`, the key read counted.
    // `v.tickDeadline` less 0.01 s is the clock's reading at the step.
    virtual void liftStepped(const GameVariables& v, bool pushed) = 0;
    // The lift is over: won when `v.liftSucceeded` is 1.
    virtual void liftEnded(const GameVariables& v) = 0;
};

}  // namespace game
