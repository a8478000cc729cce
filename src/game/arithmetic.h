#pragma once

// The game's Number arithmetic: expressions are evaluated wider than single precision and
// rounded once, when they are stored.

#include "console/program.h"
#include "game/statements.h"

namespace game {

// The precision expressions are evaluated in.
using Wide = long double;

// The value of an expression stored into a Number: rounded to single precision once, then the
// numeric-fault check of the statement.
float storeNumber(console::Program& program, Statement statement, Wide value);

// The outcome of a statement's condition, after the statement's numeric-fault check (which
// stops the program on a fault that its arithmetic held).
bool decideAfterFaultCheck(console::Program& program, Statement statement, bool outcome);

}  // namespace game
