/*
 * Reduces a lift's press times to the gaps between neighbours, takes their mean and relative
 * spread, and flags a pace that is too quick or too regular.
 */
#include "records/press_pace.h"

#include <cmath>
#include <vector>

namespace records {

PressPace pressPace(std::span<const std::chrono::nanoseconds> times) {
    PressPace pace;
    if (times.size() < 3) {
        return pace;
    }
    std::vector<double> intervals;  // seconds
    for (std::size_t i = 1; i < times.size(); ++i) {
        intervals.push_back(std::chrono::duration<double>(times[i] - times[i - 1]).count());
    }
    pace.intervals = intervals.size();
    double sum = 0;
    for (const double interval : intervals) {
        sum += interval;
    }
    const double mean = sum / static_cast<double>(intervals.size());
    double squares = 0;
    for (const double interval : intervals) {
        squares += (interval - mean) * (interval - mean);
    }
    const double deviation = std::sqrt(squares / static_cast<double>(intervals.size()));
    // Presses that all share one time have a mean of 0, which must not be divided by.
    pace.variation = mean > 0 ? deviation / mean : 0;

    pace.meanInterval =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(mean));
    pace.tooFast = pace.meanInterval < kFastestHumanInterval;
    // Ten intervals take eleven presses. Gaps averaging 100 ms with a deviation of 1 ms give 0.01,
    // below 0.02, so they count as too even.
    pace.tooEven =
        intervals.size() >= kIntervalsForEvenness && pace.variation < kEvenestHumanVariation;
    return pace;
}

}  // namespace records
