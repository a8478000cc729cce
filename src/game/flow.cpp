#include "game/flow.h"

#include "console/colours.h"
#include "game/lift_attempt.h"
#include "game/play_screen.h"
#include "game/record_file.h"
#include "game/result.h"
#include "game/stops.h"
#include "game/title.h"

namespace game {

namespace {

constexpr int kKgPerTonne = 1000;
constexpr int kBodyColour = console::Yellow;

}  // namespace

GameState start(Game& game) {
    GameVariables& v = game.variables;
    loadRecord(game);
    if (!verifyRecord(game)) {
        return GameState::TamperStop;
    }
    // On the starting screen, before any screen mode is set.
    game.screen.printNumber(v.recordCheck);
    game.screen.endLine();
    v.playerName = v.recordHolder;
    v.loadFactor = game.store(StartLoadFactor, Wide{v.recordKg} / kKgPerTonne);
    v.weightKg = v.recordKg;
    v.bodyColour = kBodyColour;
    return GameState::Title;
}

GameState runState(Game& game, GameState state) {
    switch (state) {
        case GameState::Start:
            return start(game);
        case GameState::Title:
            return title(game);
        case GameState::PlayEntry:
            playEntry(game);
            return GameState::PlayLoop;
        case GameState::PlayLoop:
            return playLoopPass(game);
        case GameState::Attempt:
            return attempt(game);
        case GameState::Result:
            return result(game);
        case GameState::WaitForSpace:
            return waitForSpace(game);
        // The two stops are [[noreturn]]: each ends the program itself, so neither falls
        // through into the next case, and the compiler knows it (no break, no warning).
        case GameState::TooSlowStop:
            tooSlowStop(game);
        case GameState::TamperStop:
            tamperStop(game);
        case GameState::ProgramEnd:
            break;
    }
    // ProgramEnd, or a value outside the enum: the end. endProgram is [[noreturn]] too, which
    // is why this function needs no return after it.
    game.program.endProgram();
}

void run(console::Console& console) {
    runWatched(console, {});
}

namespace {

void runGame(Game& game, const StateWatcher& watcher) {
    GameState state = GameState::Start;
    for (;;) {
        if (watcher) {
            watcher(game, state);
        }
        state = runState(game, state);
    }
}

}  // namespace

void runWatched(console::Console& console, const StateWatcher& watcher) {
    Game game(console);
    runGame(game, watcher);
}

void runObserved(console::Console& console, LiftObserver& observer, const StateWatcher& watcher) {
    Game game(console);
    game.observer = &observer;
    runGame(game, watcher);
}

}  // namespace game
