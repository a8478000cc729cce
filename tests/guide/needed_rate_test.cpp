#include "guide/needed_rate.h"

#include <gtest/gtest.h>

namespace {

using guide::LiftWeight;

// The weight as the play screen's steps leave it, from the record's 100 kg.
LiftWeight weightOf(float kilograms) {
    return {kilograms, kilograms / 1000};
}

// A steady rate 5 % above the rate found wins, 10 % below it loses; 2000 kg sinks two rows a
// step, as much as a counted press lifts, so no rate wins it.
TEST(NeededRate, ASteadyRateAboveItWinsAndBelowItLoses) {
    struct Case {
        float kilograms;
        double lowest;  // the rate lies between these
        double highest;
    };
    const Case cases[] = {
        {50, 9, 10},
        {100, 10, 11},
        {200, 12, 13},
        {500, 17, 18.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kilograms);
        const LiftWeight weight = weightOf(c.kilograms);
        const auto needed = guide::searchNeededRate(weight);
        ASSERT_TRUE(needed.has_value());
        EXPECT_GE(*needed, c.lowest);
        EXPECT_LE(*needed, c.highest);
        EXPECT_TRUE(guide::steadyLiftWins(weight, *needed));
        EXPECT_TRUE(guide::steadyLiftWins(weight, *needed * 1.05));
        EXPECT_FALSE(guide::steadyLiftWins(weight, *needed * 0.9));
    }
    const LiftWeight heaviest = weightOf(2000);
    EXPECT_EQ(guide::searchNeededRate(heaviest), std::nullopt);
    EXPECT_FALSE(guide::steadyLiftWins(heaviest, guide::fastestCountedRate()));
}

TEST(NeededRate, EachWeightIsSearchedOnce) {
    guide::NeededRates rates;
    const LiftWeight weight = weightOf(120);
    const auto first = rates.of(weight);
    EXPECT_EQ(first, guide::searchNeededRate(weight));
    EXPECT_EQ(rates.of(weight), first);
    EXPECT_NE(rates.of(weightOf(130)), first);
}

// A window's search goes a lift a call, to the same rate, out of reach included.
TEST(NeededRate, TheSearchALiftAtATimeFindsTheSameRate) {
    for (const float kilograms : {50.0F, 2000.0F}) {
        guide::NeededRates rates;
        const LiftWeight weight = weightOf(kilograms);
        std::optional<std::optional<double>> found;
        int calls = 0;
        while (!found && calls < 100) {
            found = rates.advance(weight);
            ++calls;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, guide::searchNeededRate(weight)) << kilograms;
        EXPECT_GT(calls, kilograms < 1000 ? 5 : 0);
        EXPECT_TRUE(rates.known(weight));
    }
}

}  // namespace
