/*
 * Finds the steady press rate a weight needs by bisection: each trial plays one lift on a newly
 * made simulated PC, and its win or loss halves the range of rates left. One path runs the whole
 * search in a single call; the other spreads the same trials over repeated calls and keeps its
 * bounds between them. Both store their result in one map, an out-of-reach weight included, so
 * what one has finished answers the other.
 */
#include "guide/needed_rate.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "console/colours.h"
#include "console/console.h"
#include "game/game.h"
#include "game/lift_attempt.h"
#include "platform/memory_file_system.h"
#include "platform/pc_timer.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace guide {
namespace {

using namespace std::chrono_literals;

constexpr double kLiftSeconds = 5;  // as the play screen gives a lift before fatigue grows
// Longer than any lift lasts: fatigue sinks the bar by then, however fast the presses.
constexpr auto kLongestLift = 60s;
constexpr double kRatePrecision = 0.01;
// The search's lower end: a weight that this rate already lifts is reported as 1, even if a slower
// one would do.
constexpr double kSlowestRate = 1;

}  // namespace

double fastestCountedRate() {
    return 2 / platform::kTickSeconds;
}

bool steadyLiftWins(LiftWeight weight, double rate) {
    platform::MemoryFileSystem files;
    platform::simulated_pc::SimulatedPc::Options options;
    options.echoTerminal = false;
    // The PC and the game on the heap: each holds a screen's memory, too much for the stack of
    // a page whose own game sleeps on it.
    const auto machine = std::make_unique<platform::simulated_pc::SimulatedPc>(options, files);
    platform::simulated_pc::SimulatedPc& pc = *machine;
    pc.setEndWhenIdle(false);
    const auto period = std::chrono::duration<double>(1 / rate);
    // Presses fall in the middle of their periods: at 2 a second they come at 0.25 s, 0.75 s and
    // so on, 120 of them before the minute is up. All are queued before the program starts.
    for (int press = 0; period * (press + 0.5) < kLongestLift; ++press) {
        const auto at =
            std::chrono::duration_cast<std::chrono::nanoseconds>(period * (press + 0.5));
        pc.queueKey(at,
                    platform::KeyEvent{static_cast<std::uint8_t>(press % 2 == 0 ? 'k' : 'j'), 0});
    }
    bool won = false;
    console::runProgram(pc, [&](console::Console& console) {
        const auto lifted = std::make_unique<game::Game>(console);
        game::Game& game = *lifted;
        game::GameVariables& v = game.variables;
        game.screen.setScreenMode(console::GraphicsScreenMode);
        v.weightKg = weight.kilograms;
        v.loadFactor = weight.loadFactor;
        v.bodyColour = console::Yellow;
        // Counted from the clock as it reads now, so this comes last before the attempt: a reading
        // of 100 gives a deadline of 105.
        v.liftDeadline = static_cast<float>(console.clock.read() + kLiftSeconds);
        // The attempt has to run before its flag is read; && keeps that order.
        won = game::attempt(game) == game::GameState::Result && v.liftSucceeded == 1;
        game.program.endProgram();
    });
    return won;
}

std::optional<double> searchNeededRate(LiftWeight weight) {
    double losing = kSlowestRate;
    double winning = fastestCountedRate();
    // Tried first, so a weight out of reach costs one lift.
    if (!steadyLiftWins(weight, winning)) {
        return std::nullopt;
    }
    if (steadyLiftWins(weight, losing)) {
        return losing;
    }
    // `winning` has won and `losing` has lost at every pass. Bounds of 1 and 9 try 5; a win leaves
    // 1 to 5.
    while (winning - losing > kRatePrecision) {
        const double middle = (winning + losing) / 2;
        (steadyLiftWins(weight, middle) ? winning : losing) = middle;
    }
    // Rounded up, so the result does not drop below a rate that won: 4.537 becomes 4.54.
    return std::ceil(winning / kRatePrecision) * kRatePrecision;
}

// An empty outer optional means the search goes on; an outer one holding an empty inner one means
// the weight is out of reach.
std::optional<std::optional<double>> NeededRates::advance(LiftWeight weight) {
    if (const auto known = known_.find(weight); known != known_.end()) {
        return known->second;
    }
    Search& search = searching_[weight];
    // Erasing ends the entry `search` refers to, so the rate is passed by value and callers return
    // at once.
    const auto finish = [&](std::optional<double> rate) {
        searching_.erase(weight);
        return known_.emplace(weight, rate).first->second;
    };
    // The same steps as searchNeededRate, one lift a call.
    switch (search.lifts++) {
        case 0:
            search.losing = kSlowestRate;
            search.winning = fastestCountedRate();
            if (!steadyLiftWins(weight, search.winning)) {
                return finish(std::nullopt);
            }
            return std::nullopt;
        case 1:
            if (steadyLiftWins(weight, search.losing)) {
                return finish(search.losing);
            }
            return std::nullopt;
        default:
            break;
    }
    // The call that finds the range narrow enough runs no lift; it just stores the rate.
    if (search.winning - search.losing > kRatePrecision) {
        const double middle = (search.winning + search.losing) / 2;
        (steadyLiftWins(weight, middle) ? search.winning : search.losing) = middle;
        return std::nullopt;
    }
    return finish(std::ceil(search.winning / kRatePrecision) * kRatePrecision);
}

std::optional<double> NeededRates::of(LiftWeight weight) {
    const auto known = known_.find(weight);
    if (known != known_.end()) {
        return known->second;
    }
    return known_.emplace(weight, searchNeededRate(weight)).first->second;
}

}  // namespace guide
