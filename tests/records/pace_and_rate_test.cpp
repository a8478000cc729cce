// Which press paces are flagged as assisted, and the per-address rate of posts.

#include <gtest/gtest.h>

#include <vector>

#include "records/press_pace.h"
#include "records/rate_limit.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// Presses `gaps` apart (milliseconds), from 0.
std::vector<nanoseconds> pressesAfter(const std::vector<int>& gaps) {
    // The list starts with a press at 0, so n gaps give n + 1 presses: {10} yields presses at 0
    // and 10 ms, and an empty list yields one press.
    std::vector<nanoseconds> times{0ns};
    for (const int gap : gaps) {
        // Each gap counts from the press before it, so {44, 58} gives 0, 44 and 102 ms. A gap of 0
        // repeats the moment, which is how keys typed ahead are modelled.
        times.push_back(times.back() + std::chrono::milliseconds(gap));
    }
    return times;
}

std::vector<int> repeated(const std::vector<int>& pattern, int times) {
    std::vector<int> gaps;
    for (int i = 0; i < times; ++i) {
        gaps.insert(gaps.end(), pattern.begin(), pattern.end());
    }
    return gaps;
}

TEST(PressPace, FlagsPressesTooFastOrTooEvenForAPerson) {
    // The two flags are judged separately. Gaps of 0 and 55 ms by turns average 27.5 ms, too fast
    // yet not even, while a steady 100 ms is even but slow enough.
    const struct {
        const char* what;
        std::vector<int> gaps;
        bool tooFast;
        bool tooEven;
    } cases[] = {
        {"a person at about 9 a second", repeated({96, 121, 104, 133, 99, 118}, 5), false, false},
        {"a person at 20 a second, unevenly", repeated({44, 58, 49, 53}, 6), false, false},
        {"typed ahead: all at once", repeated({0}, 30), true, true},
        {"30 a second, a little uneven", repeated({30, 36, 33}, 8), true, false},
        {"auto-repeat: every 33 ms", repeated({33}, 30), true, true},
        {"a timer: every 100 ms", repeated({100}, 30), false, true},
        {"a timer with a millisecond's jitter", repeated({100, 101, 99}, 8), false, true},
        {"even, but too few to tell", repeated({100}, 9), false, false},
        {"two presses show no pace", {10}, false, false},
        {"a machine on every poll: two a tick of 55 ms", repeated({0, 55}, 15), true, false},
        {"a machine on every tick", repeated({55}, 20), false, true},
        {"a person recorded on the ticks, one skipped now and then",
         repeated({55, 55, 55, 55, 55, 55, 110}, 4), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto times = pressesAfter(c.gaps);
        const records::PressPace pace = records::pressPace(times);
        EXPECT_EQ(pace.tooFast, c.tooFast);
        EXPECT_EQ(pace.tooEven, c.tooEven);
        EXPECT_EQ(pace.assisted(), c.tooFast || c.tooEven);
    }
}

TEST(RateLimit, AllowsSoManyPostsAWindowPerAddressAndSaysWhenTheNextMayCome) {
    auto now = std::chrono::steady_clock::time_point{} + 1000s;
    // The limiter reads its time through this lambda, which holds `now` by reference, so moving
    // `now` moves the limiter's clock without any sleeping.
    records::RateLimit limit(3, 60s, [&] { return now; });
    EXPECT_FALSE(limit.admit("a"));
    now += 10s;
    EXPECT_FALSE(limit.admit("a"));
    EXPECT_FALSE(limit.admit("a"));
    EXPECT_FALSE(limit.admit("b")) << "another address counts apart";
    // The first post leaves the window 60 s after it: 50 s from now.
    EXPECT_EQ(limit.admit("a"), 50s);
    now += 49500ms;
    EXPECT_EQ(limit.admit("a"), 1s) << "rounded up to a whole second";
    // Exactly 60 s have passed since the first post, so it no longer counts and one place is free.
    now += 500ms;
    EXPECT_FALSE(limit.admit("a"));
    // The window now holds the posts at 10, 10 and 60 s. The next place opens at 70 s, hence 10 s;
    // had the refusals at 10 and 59.5 s counted, the wait would differ.
    EXPECT_EQ(limit.admit("a"), 10s) << "a refused post does not count";
    now += 3600s;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(limit.admit("a")) << "a quiet address starts afresh";
    }
}

}  // namespace
