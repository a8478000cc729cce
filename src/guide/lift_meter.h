#pragma once

// The lift meter: follows the game's lifts (game::LiftObserver) and says how close a lift
// comes: the bar's height against the height that wins, the presses counted over the last
// second, the steady rate the weight needs, the session's best rate. It keeps each lift's
// course for its graph.

#include <functional>
#include <optional>
#include <vector>

#include "game/lift_observer.h"
#include "guide/needed_rate.h"
#include "platform/guidance.h"

namespace guide {

// The bar's height above the row where a lift is lost, in rows of the screen (the game's
// barY counts rows down from the top).
double heightOfBar(float barY);
// The height at which a lift is won.
double winningHeight();

// One step of a lift, as its graph draws it.
struct LiftSample {
    double seconds = 0;    // since the lift's first step, by the game's clock
    double height = 0;     // heightOfBar of the bar after the step
    double pressRate = 0;  // presses counted over the second up to the step
};

// One lift of the session, from its start.
struct LiftCourse {
    LiftWeight weight;
    std::vector<LiftSample> samples;
    bool ended = false;
    bool won = false;
};

class LiftMeter : public game::LiftObserver {
  public:
    explicit LiftMeter(NeededRates& rates) : rates_(rates) {}

    // What the meter shows now (nothing before the play screen). Each reading of a weight on
    // the play screen or after a lift takes the search of its needed rate a lift further (a
    // few milliseconds); a rate not yet known reads 0. A lift's pace never waits for it.
    platform::MeterReading reading();
    // The rate the weight of `lift` needs (searched now when it was not).
    std::optional<double> neededRate(const LiftCourse& lift) { return rates_.of(lift.weight); }
    // The same when it is known already; nullopt when not (nothing is searched).
    std::optional<double> knownNeededRate(const LiftCourse& lift) const {
        return rates_.known(lift.weight) ? rates_.of(lift.weight) : std::nullopt;
    }
    // Every lift of the session so far, the last one perhaps in progress.
    const std::vector<LiftCourse>& lifts() const { return lifts_; }
    // Told of each lift as it ends.
    void onLiftEnded(std::function<void(const LiftCourse&)> ended) { ended_ = std::move(ended); }

    void weightShown(const game::GameVariables& v) override;
    void liftStarted(const game::GameVariables& v) override;
    void liftStepped(const game::GameVariables& v, bool pushed) override;
    void liftEnded(const game::GameVariables& v) override;

  private:
    NeededRates& rates_;
    platform::MeterReading reading_;
    LiftWeight weight_;  // on the play screen or in the lift
    std::vector<LiftCourse> lifts_;
    std::optional<double> firstStepAt_;  // the clock's reading at the lift's first step
    std::vector<double> pushes_;         // seconds of the counted presses of the last second
    double bestRate_ = 0;
    std::function<void(const LiftCourse&)> ended_;
};

}  // namespace guide
