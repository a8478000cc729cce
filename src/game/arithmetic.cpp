/*
 * Records the statement's number before its arithmetic is rounded or checked, so an error stop can
 * report the statement that held the fault.
 */
#include "game/arithmetic.h"

namespace game {

float storeNumber(console::Program& program, Statement statement, Wide value) {
    program.setStatement(statement);
    const float stored = program.toNumber(value);
    program.checkNumericFault();
    return stored;
}

bool decideAfterFaultCheck(console::Program& program, Statement statement, bool outcome) {
    program.setStatement(statement);
    program.checkNumericFault();
    return outcome;
}

}  // namespace game
