/*
 * Prints how the lift ended, saves a heavier weight as the new record, then waits for the space
 * bar. result needs liftSucceeded as the lift left it, so it is cleared only in waitForSpace.
 */
#include "game/result.h"

#include "game/record_file.h"
#include "game/texts.h"

namespace game {
namespace {

void printAt(Game& game, Statement locate, const PlacedText& text) {
    game.at(locate);
    game.screen.locate(text.place.row, text.place.column);
    game.screen.printText(console::Text(text.text));
    game.screen.endLine();
}

}  // namespace

GameState result(Game& game) {
    GameVariables& v = game.variables;
    if (game.decide(ResultSucceededTest, v.liftSucceeded == 1)) {
        printAt(game, ResultSucceededLocate, kLiftWon);
    }
    if (game.decide(ResultFailedTest, v.liftSucceeded == 0)) {
        printAt(game, ResultFailedLocate, kLiftLost);
    }
    // Strictly heavier: lifting 100 kg against a record of 100 changes nothing.
    if (game.decide(ResultRecordTest, v.recordKg < v.weightKg && v.liftSucceeded == 1)) {
        printAt(game, ResultRecordLocate, kNewWorldRecord);
        saveRecord(game);
    }
    return GameState::WaitForSpace;
}

GameState waitForSpace(Game& game) {
    game.variables.liftSucceeded = 0;
    // Fatigue built up by the last lift would otherwise carry into the next.
    game.variables.extraSink = 0;
    for (;;) {
        game.variables.keyPressed = game.keyboard.readKey();
        if (game.variables.keyPressed == " ") {
            return GameState::PlayEntry;
        }
    }
}

}  // namespace game
