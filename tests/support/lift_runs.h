#pragma once

// Lifts from start to end, each with the step it ends on and its last pose: the game's tests
// play them step by step, the end-to-end tests from key scripts against golden pictures.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct LiftRun {
    const char* name;
    int weightKg;
    std::string pushes;  // the keys of the lift, one a step from the first, repeated to its end
    int steps;           // the step on which the lift ends
    bool won;
    int barRow;          // the row of the bar of the last pose: the bar's height rounded
    const char* golden;  // the picture of the end, when one is kept (runs may share it)
};

inline const std::vector<LiftRun>& liftRuns() {
    static const std::vector<LiftRun> runs = {
        // The bar first sinks past row 120 on step 79 (at about 120.112).
        {"kg50_no_key", 50, "", 79, false, 120, "attempt_50_lost.png"},
        // The bar first rises above row 57 on step 28 (at about 56.156).
        {"kg50_alternating", 50, "kj", 28, true, 56, "attempt_50_won.png"},
        // The first "j" is out of turn and dropped: the lift is won a step later.
        {"kg50_j_first", 50, "jk", 29, true, 56, "attempt_50_won.png"},
        // Only the first "k" counts.
        {"kg50_k_only", 50, "k", 88, false, 120, "attempt_50_lost.png"},
        {"kg2000_no_key", 2000, "", 5, false, 120, "attempt_2000_lost.png"},
        // The bar cannot rise: each step adds -2 + 2 + the fatigue.
        {"kg2000_alternating", 2000, "kj", 101, false, 120, "attempt_2000_lost.png"},
        // Each step's sum of load, height and fatigue is rounded once to single precision;
        // rounded twice (the first two terms, then the third) the lift ends a step sooner,
        // with the bar on row 120.
        {"kg610_no_key", 610, "", 17, false, 121, nullptr},
    };
    return runs;
}

// A test's parameter printed as its name.
inline void PrintTo(const LiftRun& run, std::ostream* out) {
    *out << run.name;
}

// The key of `step` (from 1) of a lift, '\0' for none.
inline char pushOf(const LiftRun& run, int step) {
    if (run.pushes.empty()) {
        return '\0';
    }
    return run.pushes[static_cast<std::size_t>(step - 1) % run.pushes.size()];
}

}  // namespace testing_support
