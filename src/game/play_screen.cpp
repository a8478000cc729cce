/*
 * Runs the play screen pass by pass on the shared game variables. Entry sets the resting positions
 * once; each pass then prints the status lines, reads a key and either leaves for the title or the
 * attempt, or applies a change of name or weight, brings the load back within its bounds and
 * redraws the resting figure. Since printing comes first, a changed weight shows on the next pass.
 */
#include "game/play_screen.h"

#include "game/figure.h"

namespace game {

namespace {

// The weight steps by 10 kg and loadFactor beside it by 0.01 t, each rounded on its own.
constexpr float kLoadStep = 0.01F;
constexpr float kLowestLoad = 0.05F;
constexpr float kHighestLoad = 2;
constexpr int kWeightStep = 10;
constexpr float kLowestWeight = 50;
constexpr float kHighestWeight = 2000;
constexpr int kRestingBarY = 120;
constexpr int kLiftSeconds = 5;

void printStatusLines(Game& game) {
    console::TextScreen& screen = game.screen;
    GameVariables& v = game.variables;

    screen.setColour(15);
    game.at(PlayWeightLocate);
    screen.locate(18, 1);
    screen.printText("PAINO:");
    screen.printNumber(v.weightKg);
    screen.printText("KG     ");  // the spaces blank what a longer weight left
    screen.endLine();

    screen.setColour(11);
    game.at(PlayNameLocate);
    screen.locate(20, 1);
    screen.printText(v.playerName);
    screen.endLine();

    screen.setColour(4);
    game.at(PlayHintLocate);
    screen.locate(22, 1);
    screen.printText("<V>aihda nimi");
    screen.endLine();

    screen.setColour(7);
    game.at(PlayRecordLocate);
    screen.locate(18, 20);
    screen.printText("ME:");
    screen.printNumber(v.recordKg);
    screen.printText("KG");
    screen.endLine();

    game.at(PlayHolderLocate);
    screen.locate(19, 20);
    screen.printText(v.recordHolder);
    screen.endLine();
}

// Asks for the name on the row that shows it, then clears the whole screen; the same pass redraws
// the figure, the next one the status lines.
void enterName(Game& game) {
    game.at(PlayNameEntryLocate);
    game.screen.locate(20, 1);
    game.at(PlayNameEntry);
    game.variables.playerName = game.lineInput.inputLine("Anna uusi nimi");
    game.at(PlayNameClear);
    game.screen.clearScreen();
}

// The bounds are tested on loadFactor alone, after every pass's key.
void applyBounds(Game& game) {
    GameVariables& v = game.variables;
    // At 50 kg a "-" makes about 0.04 and 40; this sets both back, to 0.05 and 50, before the
    // status lines print again. Setting the pair together also drops any rounding drift between
    // them.
    if (game.decide(PlayLowerBound, v.loadFactor <= kLowestLoad)) {
        v.loadFactor = kLowestLoad;
        v.weightKg = kLowestWeight;
    }
    if (game.decide(PlayUpperBound, v.loadFactor >= kHighestLoad)) {
        v.loadFactor = kHighestLoad;
        v.weightKg = kHighestWeight;
    }
}

}  // namespace

void playEntry(Game& game) {
    game.screen.setColour(15);
    game.at(PlayClear);
    game.screen.clearScreen();
    game.variables.barY = kRestingBarY;
    // Worked out from barY, so barY has to be set first.
    game.variables.headY = game.store(PlayHeadY, Wide{game.variables.barY} - kHeadAboveBar);
}

GameState playLoopPass(Game& game) {
    GameVariables& v = game.variables;
    printStatusLines(game);
    game.screen.setColour(15);
    // With no key waiting the text is empty: no branch below matches, but the bounds and the
    // figure still run.
    v.keyPressed = game.keyboard.readKey();
    if (v.keyPressed == "q") {
        return GameState::Title;
    }
    if (v.keyPressed == "j" || v.keyPressed == "k") {
        game.at(PlayLiftDeadline);
        // The five seconds count from this key press: a clock at 100 gives a deadline of 105.
        v.liftDeadline = game.store(PlayLiftDeadline, Wide{game.clock.read()} + kLiftSeconds);
        return GameState::Attempt;
    }
    if (v.keyPressed == "v") {
        enterName(game);
    } else if (v.keyPressed == "+") {
        v.loadFactor = game.store(PlayLoadFactorUp, Wide{v.loadFactor} + kLoadStep);
        v.weightKg = game.store(PlayWeightUp, Wide{v.weightKg} + kWeightStep);
    } else if (v.keyPressed == "-") {
        v.loadFactor = game.store(PlayLoadFactorDown, Wide{v.loadFactor} - kLoadStep);
        v.weightKg = game.store(PlayWeightDown, Wide{v.weightKg} - kWeightStep);
    }
    applyBounds(game);
    drawRestingFigure(game);
    return GameState::PlayLoop;
}

}  // namespace game
