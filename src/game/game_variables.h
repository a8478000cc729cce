#pragma once

// The game's global variables.

#include "console/text.h"

namespace game {

// Every Number starts at 0 and every Text empty, as at program start. Heights are screen rows
// of the graphics screen (0 at the top, so a rising bar's row goes down).
struct GameVariables {
    float recordKg = 0;          // the record weight, kg, from the record file
    console::Text recordHolder;  // the record holder's name, from the record file
    float recordCheck = 0;       // the record file's check number, tested at start
    console::Text playerName;    // the lifter's name on the play screen
    float weightKg = 0;          // the weight on the bar, kg (50 to 2000)
    float loadFactor = 0;        // the same weight in tonnes: how far the bar sinks a step, rows
    float bodyColour = 0;        // the colour number the lifter is drawn in
    float barY = 0;              // the bar's height, a row
    float headY = 0;             // the head's height, a row: above the bar, never above row 75
    console::Text keyPressed;    // the key read last ("" when none was waiting)
    float liftDeadline = 0;      // clock reading (s) after which each step tires the lifter more
    float liftSucceeded = 0;     // 1 once the lift is won, else 0
    float extraSink = 0;         // fatigue, rows a step: the sink on top of the load, growing
    float expectJ = 0;           // 1 when the next push that counts is "j", 0 when "k"
    float tickPhase = 0;         // steps since the last wait for a tick: every second step waits
    float tickDeadline = 0;  // the step's clock reading + 0.01 s: a paced step past it is too slow
};

}  // namespace game
