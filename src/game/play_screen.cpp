/*
 * Runs the screen where the player picks a weight and a name before a lift. playEntry clears the
 * screen and sets the resting pose once; playLoopPass is then repeated, printing the status lines,
 * reading a key if one is waiting and, unless that key leaves the screen, redrawing the figure.
 * Because the lines are printed before the key is read, a changed weight shows in the text one
 * pass after it shows in the plates.
 */
#include "game/play_screen.h"

#include "console/colours.h"
#include "game/figure.h"
#include "game/texts.h"

namespace game {

namespace {

// The weight steps by 10 kg and loadFactor beside it by 0.01 t, each rounded on its own.
constexpr float kLoadStep = 0.01F;
// 0.05 t and 50 kg are the same limit in two units, as are 2 t and 2000 kg, so they change in
// pairs.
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

    screen.setColour(console::White);
    game.at(PlayWeightLocate);
    screen.locate(kWeightLabel.place.row, kWeightLabel.place.column);
    screen.printText(console::Text(kWeightLabel.text));
    screen.printNumber(v.weightKg);
    screen.printText(console::Text(kWeightUnit));
    screen.endLine();

    screen.setColour(console::LightCyan);
    game.at(PlayNameLocate);
    screen.locate(kPlayerNamePlace.row, kPlayerNamePlace.column);
    screen.printText(v.playerName);
    screen.endLine();

    screen.setColour(console::Red);
    game.at(PlayHintLocate);
    screen.locate(kNameHint.place.row, kNameHint.place.column);
    screen.printText(console::Text(kNameHint.text));
    screen.endLine();

    screen.setColour(console::LightGrey);
    game.at(PlayRecordLocate);
    screen.locate(kRecordLabel.place.row, kRecordLabel.place.column);
    screen.printText(console::Text(kRecordLabel.text));
    screen.printNumber(v.recordKg);
    screen.printText(console::Text(kRecordUnit));
    screen.endLine();

    game.at(PlayHolderLocate);
    screen.locate(kRecordHolderPlace.row, kRecordHolderPlace.column);
    screen.printText(v.recordHolder);
    screen.endLine();
}

void enterName(Game& game) {
    game.at(PlayNameEntryLocate);
    game.screen.locate(kNamePrompt.place.row, kNamePrompt.place.column);
    game.at(PlayNameEntry);
    game.variables.playerName = game.lineInput.inputLine(console::Text(kNamePrompt.text));
    // Removes the prompt and the typed text; the figure comes back on this pass, the status lines
    // on the next.
    game.at(PlayNameClear);
    game.screen.clearScreen();
}

// The bounds are tested on loadFactor alone, after every pass's key.
void applyBounds(Game& game) {
    GameVariables& v = game.variables;
    // Setting both brings the pair back in step: "-" at 0.05 and 50 gives about 0.04 and 40, and
    // this restores 0.05 and 50 before either is drawn or printed.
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
    game.screen.setColour(console::White);
    game.at(PlayClear);
    game.screen.clearScreen();
    // A lift leaves both heights where it ended, so they are set anew: bar 120, head 120 - 20 =
    // 100.
    game.variables.barY = kRestingBarY;
    game.variables.headY = game.store(PlayHeadY, Wide{game.variables.barY} - kHeadAboveBar);
}

GameState playLoopPass(Game& game) {
    GameVariables& v = game.variables;
    printStatusLines(game);
    // printStatusLines leaves light grey behind, and the bar, plates and floor are drawn in the
    // current colour.
    game.screen.setColour(console::White);
    v.keyPressed = game.keyboard.readKey();
    if (v.keyPressed == "q") {
        return GameState::Title;
    }
    // This key only starts the lift; attemptStep reads a fresh one before it tests for a push.
    if (v.keyPressed == "j" || v.keyPressed == "k") {
        game.at(PlayLiftDeadline);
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
    if (game.observer != nullptr) {
        game.observer->weightShown(v);
    }
    return GameState::PlayLoop;
}

}  // namespace game
