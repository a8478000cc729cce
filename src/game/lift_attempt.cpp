#include "game/lift_attempt.h"

#include "console/colours.h"
#include "game/figure.h"

namespace game {

namespace {

constexpr float kStepSeconds = 0.01F;  // less than a tick: a later reading is past it after a tick
constexpr int kPacedPhase = 2;
constexpr int kRisePerKey = 2;
constexpr float kFatiguePerStep = 0.002F;
constexpr float kFatigueLate = 0.1F;
constexpr int kHighestHeadY = 75;

// The clock restarts at 0 at midnight. A reading more than half a day below a deadline was
// taken after midnight, on the day after the deadline's: it counts a whole day on, so a wait
// across midnight ends and a deadline set before midnight still passes.
Wide againstDeadline(double reading, float deadline) {
    if (Wide{reading} < Wide{deadline} - console::kClockSecondsPerDay / 2) {
        return Wide{reading} + console::kClockSecondsPerDay;
    }
    return reading;
}

// The pacing that opens every step: the tick deadline and, every second step, the wait for
// the next tick. False when the machine fell behind the pace.
bool keepPace(Game& game) {
    GameVariables& v = game.variables;
    console::Clock& clock = game.clock;
    // The two readings of a paced step follow each other with nothing but these stores and
    // the test between them.
    game.at(AttemptTickDeadline);
    v.tickDeadline = game.store(AttemptTickDeadline, Wide{clock.read()} + kStepSeconds);
    v.tickPhase = game.store(AttemptTickPhase, Wide{v.tickPhase} + 1);
    if (!game.decide(AttemptPacedTest, v.tickPhase >= kPacedPhase)) {
        return true;
    }
    if (game.decide(AttemptTooSlowTest,
                    againstDeadline(clock.read(), v.tickDeadline) > v.tickDeadline)) {
        return false;
    }
    v.tickPhase = 0;
    double reading = clock.read();
    while (game.decide(AttemptTickWaitTest,
                       againstDeadline(reading, v.tickDeadline) < v.tickDeadline)) {
        v.tickPhase = 0;
        clock.waitForNextTick();  // reads no keys: they stay for the step
        reading = clock.read();
    }
    return true;
}

// Whether the key read counted.
bool push(Game& game) {
    GameVariables& v = game.variables;
    if (v.keyPressed == "j" && game.decide(AttemptTurnJ, v.expectJ == 1)) {
        v.barY = game.store(AttemptRiseJ, Wide{v.barY} - kRisePerKey);
        v.expectJ = 0;
        return true;
    }
    if (v.keyPressed == "k" && game.decide(AttemptTurnK, v.expectJ == 0)) {
        v.barY = game.store(AttemptRiseK, Wide{v.barY} - kRisePerKey);
        v.expectJ = 1;
        return true;
    }
    return false;
}

void sinkAndTire(Game& game) {
    GameVariables& v = game.variables;
    v.barY = game.store(AttemptSink, Wide{v.loadFactor} + Wide{v.barY} + Wide{v.extraSink});
    if (game.decide(AttemptLiftDeadlineTest,
                    againstDeadline(game.clock.read(), v.liftDeadline) > v.liftDeadline)) {
        v.extraSink = game.store(AttemptFatigueLate, Wide{v.extraSink} + kFatigueLate);
    }
    v.extraSink = game.store(AttemptFatigue, Wide{v.extraSink} + kFatiguePerStep);
    v.headY = game.store(AttemptHeadY, Wide{v.barY} - kHeadAboveBar);
    if (game.decide(AttemptHeadTopTest, v.headY < kHighestHeadY)) {
        v.headY = kHighestHeadY;
    }
}

}  // namespace

void startAttempt(Game& game) {
    game.screen.setColour(console::Black);
    eraseRestingFigure(game);
    game.screen.setColour(console::White);
    game.variables.barY = kStartBarY;
}

std::optional<GameState> attemptStep(Game& game) {
    GameVariables& v = game.variables;
    if (!keepPace(game)) {
        return GameState::TooSlowStop;
    }
    v.keyPressed = game.keyboard.readKey();
    eraseLiftingFigure(game);
    const bool pushed = push(game);
    sinkAndTire(game);
    drawLiftingFigure(game);
    if (game.observer != nullptr) {
        game.observer->liftStepped(v, pushed);
    }
    if (game.decide(AttemptSuccessTest, v.barY < kWinningBarY)) {
        v.liftSucceeded = 1;
        return GameState::Result;
    }
    if (game.decide(AttemptFailureTest, v.barY > kFallenBarY)) {
        return GameState::Result;
    }
    return std::nullopt;
}

GameState attempt(Game& game) {
    startAttempt(game);
    if (game.observer != nullptr) {
        game.observer->liftStarted(game.variables);
    }
    for (;;) {
        if (const std::optional<GameState> next = attemptStep(game)) {
            if (game.observer != nullptr && *next == GameState::Result) {
                game.observer->liftEnded(game.variables);
            }
            return *next;
        }
    }
}

}  // namespace game
