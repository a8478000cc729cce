// What a window's title says of a replay watched, in English and in Finnish.

#include "platform/script/watching_note.h"

#include <gtest/gtest.h>

namespace {

using platform::script::WatchState;

TEST(WatchingNote, SaysReplayWithTheSpeedTheLiftAndAPauseOrTheEnd) {
    // Speed is counted in quarters, so 4 is normal speed and the title leaves it out, 8 reads x2,
    // 16 reads x4 and 2 reads x0.5.
    const auto state = [](int quarters, int lift, int lifts, bool paused, bool ended) {
        WatchState s;
        s.speedQuarters = quarters;
        // A lift of 0 drops the lift part from the title even when the replay has lifts, as the
        // case with 0 of 3 shows.
        s.lift = lift;
        s.lifts = lifts;
        s.paused = paused;
        s.ended = ended;
        return s;
    };
    const struct {
        WatchState state;
        const char* english;
        const char* finnish;
    } cases[] = {
        {state(4, 0, 0, false, false), "Replay", "Uusinta"},
        {state(8, 2, 4, false, false), "Replay x2, lift 2 of 4", "Uusinta x2, nosto 2/4"},
        {state(16, 1, 1, true, false), "Replay x4, lift 1 of 1, paused",
         "Uusinta x4, nosto 1/1, tauko"},
        {state(2, 0, 3, true, false), "Replay x0.5, paused", "Uusinta x0.5, tauko"},
        // At the end a pause no longer counts.
        {state(4, 3, 3, true, true), "Replay, lift 3 of 3, the end", "Uusinta, nosto 3/3, loppu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // The second argument picks the language: false gives English, true Finnish.
        EXPECT_EQ(platform::script::watchingNote(c.state, false), c.english);
        EXPECT_EQ(platform::script::watchingNote(c.state, true), c.finnish);
    }
    // Only a fragment is looked for, so the rest of the key help can be reworded without breaking
    // this test.
    EXPECT_NE(platform::script::watchingKeys(false).find("Space pause"), std::string::npos);
}

}  // namespace
