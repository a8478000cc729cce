#pragma once

// The console services the game runs on, bound to one machine.

#include <functional>

#include "console/clock.h"
#include "console/drawing.h"
#include "console/files.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/program.h"
#include "console/text_screen.h"
#include "platform/machine.h"

namespace console {

struct Console {
    explicit Console(platform::Machine& machine);

    Keyboard keyboard;
    Clock clock;
    TextScreen screen;
    LineInput lineInput;
    Drawing drawing;
    Files files;
    Program program;
};

// Loads and starts the program, runs the game on the console, and turns every way of ending
// (endProgram, an error stop, a refusal, the window closed) into the exit status it returns.
int runProgram(platform::Machine& machine, const std::function<void(Console&)>& game);

}  // namespace console
