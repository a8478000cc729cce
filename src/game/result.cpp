/*
 * Reports a finished lift from liftSucceeded, where 1 is a success and 0 a failure, saves a beaten
 * record, then polls for the space bar before play starts again.
 */
#include "game/result.h"

#include "game/record_file.h"

namespace game {
namespace {

void printAt(Game& game, Statement locate, int row, const console::Text& text) {
    game.at(locate);
    game.screen.locate(row, 1);
    game.screen.printText(text);
    game.screen.endLine();
}

}  // namespace

GameState result(Game& game) {
    GameVariables& v = game.variables;
    if (game.decide(ResultSucceededTest, v.liftSucceeded == 1)) {
        printAt(game, ResultSucceededLocate, 1, "ONNISTUIT!!!");
    }
    if (game.decide(ResultFailedTest, v.liftSucceeded == 0)) {
        printAt(game, ResultFailedLocate, 1, "EP\x8eONNISTUIT!!!");
    }
    // Strictly heavier: lifting 100 kg against a record of 100 saves nothing. saveRecord raises
    // recordKg to weightKg, so the test has to come first.
    if (game.decide(ResultRecordTest, v.recordKg < v.weightKg && v.liftSucceeded == 1)) {
        printAt(game, ResultRecordLocate, 3, "UUSI MAAILMAN ENN\x8eTYS!");
        saveRecord(game);
    }
    return GameState::WaitForSpace;
}

GameState waitForSpace(Game& game) {
    // result has already read liftSucceeded, so it can be cleared for the next lift.
    game.variables.liftSucceeded = 0;
    game.variables.extraSink = 0;
    for (;;) {
        game.variables.keyPressed = game.keyboard.readKey();
        if (game.variables.keyPressed == " ") {
            return GameState::PlayEntry;
        }
    }
}

}  // namespace game
