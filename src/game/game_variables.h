#pragma once

// The game's global variables and the states of its flow.

#include "console/text.h"

namespace game {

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

// Every Number starts at 0 and every Text empty, as at program start.
struct GameVariables {
    float recordKg = 0;
    console::Text recordHolder;
    float recordCheck = 0;
    console::Text playerName;
    float weightKg = 0;
    float loadFactor = 0;
    float bodyColour = 0;
    float barY = 0;
    float headY = 0;
    console::Text keyPressed;
    float liftDeadline = 0;
    float liftSucceeded = 0;
    float extraSink = 0;
    float expectJ = 0;
    float tickPhase = 0;
    float tickDeadline = 0;
};

}  // namespace game
