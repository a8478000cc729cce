#pragma once

// What every screen of the game works on: the console services and the game variables.

#include "console/console.h"
#include "game/arithmetic.h"
#include "game/game_variables.h"
#include "game/lift_observer.h"

namespace game {

struct Game {
    explicit Game(console::Console& console)
        : screen(console.screen),
          lineInput(console.lineInput),
          keyboard(console.keyboard),
          clock(console.clock),
          drawing(console.drawing),
          files(console.files),
          program(console.program) {}

    // The next statement to run is `statement`.
    void at(Statement statement) { program.setStatement(statement); }
    float store(Statement statement, Wide value) { return storeNumber(program, statement, value); }
    // An IF statement's condition, `outcome` as the caller worked it out, once the statement's
    // numeric-fault check has passed.
    bool decide(Statement statement, bool outcome) {
        return decideAfterFaultCheck(program, statement, outcome);
    }

    console::TextScreen& screen;
    console::LineInput& lineInput;
    console::Keyboard& keyboard;
    console::Clock& clock;
    console::Drawing& drawing;
    console::Files& files;
    console::Program& program;
    GameVariables variables;
    // Told of the weight and the lifts, when someone follows them.
    LiftObserver* observer = nullptr;
};

}  // namespace game
