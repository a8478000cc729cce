#include "guide/lift_meter.h"

#include <algorithm>

namespace guide {
namespace {

// A lift step's clock reading: its tick deadline less the step's allowance.
constexpr double kStepAllowance = 0.01;
constexpr double kSecondsPerDay = 86400;

// Seconds from `from` to `to` on a clock that restarts at midnight.
double secondsBetween(double from, double to) {
    const double seconds = to - from;
    return seconds < -kSecondsPerDay / 2 ? seconds + kSecondsPerDay : seconds;
}

}  // namespace

double heightOfBar(float barY) {
    return game::kFallenBarY - static_cast<double>(barY);
}

double winningHeight() {
    return game::kFallenBarY - game::kWinningBarY;
}

platform::MeterReading LiftMeter::reading() {
    using Shows = platform::MeterReading::Shows;
    const bool lifting = reading_.shows == Shows::Lift && !reading_.over;
    if (reading_.shows != Shows::Nothing && !lifting && !rates_.known(weight_)) {
        rates_.advance(weight_);  // a lift at a time, never the whole search in one reading
    }
    reading_.rateKnown = rates_.known(weight_);
    reading_.neededRate = reading_.rateKnown ? rates_.of(weight_).value_or(0) : 0;
    return reading_;
}

void LiftMeter::weightShown(const game::GameVariables& v) {
    weight_ = {v.weightKg, v.loadFactor};
    reading_ = platform::MeterReading{};
    reading_.shows = platform::MeterReading::Shows::Weight;
    reading_.weightKg = v.weightKg;
    reading_.winningHeight = winningHeight();
    reading_.bestRate = bestRate_;
}

void LiftMeter::liftStarted(const game::GameVariables& v) {
    weight_ = {v.weightKg, v.loadFactor};
    lifts_.push_back({weight_, {}});
    firstStepAt_.reset();
    pushes_.clear();
    reading_ = platform::MeterReading{};
    reading_.shows = platform::MeterReading::Shows::Lift;
    reading_.weightKg = v.weightKg;
    reading_.height = heightOfBar(v.barY);
    reading_.winningHeight = winningHeight();
    reading_.bestRate = bestRate_;
}

void LiftMeter::liftStepped(const game::GameVariables& v, bool pushed) {
    if (lifts_.empty()) {
        return;  // a lift this meter did not see start
    }
    const double reading = static_cast<double>(v.tickDeadline) - kStepAllowance;
    if (!firstStepAt_) {
        firstStepAt_ = reading;
    }
    const double seconds = secondsBetween(*firstStepAt_, reading);
    if (pushed) {
        pushes_.push_back(seconds);
    }
    // The presses of the second up to this step.
    pushes_.erase(pushes_.begin(), std::upper_bound(pushes_.begin(), pushes_.end(), seconds - 1));
    const auto rate = static_cast<double>(pushes_.size());
    bestRate_ = std::max(bestRate_, rate);
    reading_.height = heightOfBar(v.barY);
    reading_.pressRate = rate;
    reading_.bestRate = bestRate_;
    lifts_.back().samples.push_back({seconds, reading_.height, rate});
}

void LiftMeter::liftEnded(const game::GameVariables& v) {
    if (lifts_.empty()) {
        return;
    }
    LiftCourse& course = lifts_.back();
    course.ended = true;
    course.won = v.liftSucceeded == 1;
    reading_.over = true;
    reading_.won = course.won;
    if (ended_) {
        ended_(course);
    }
}

}  // namespace guide
