/*
 * Checks that a recorded lift is accepted only together with the record it set. A scripted session
 * is played on a simulated PC over files in memory, beating a 90 kg record with 100 kg, and leaves
 * a new record and a kept lift. The test then pairs these with older or absent counterparts.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "game/lift_observer.h"
#include "game/record_file.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "replays/kept_lift.h"
#include "support/quiet_pc.h"

namespace {

std::string recordOf(int kg) {
    // The check number depends on both weight and name, and is rounded to a whole number as it
    // stands in the file.
    const long check = std::lround(game::recordCheckValue(static_cast<float>(kg), "Matti"));
    return std::to_string(kg) + ",\"Matti\"," + std::to_string(check) + "\r\n";
}

// Counts the lifts that end.
struct LiftCount : game::LiftObserver {
    void weightShown(const game::GameVariables&) override {}
    void liftStarted(const game::GameVariables&) override {}
    void liftStepped(const game::GameVariables&, bool) override {}
    void liftEnded(const game::GameVariables&) override { ++ended; }
    int ended = 0;
};

// A session recorded as the window and the page record it: a lift 10 kg above the record in
// `files`, won, then the game's end.
void playRecordedSession(platform::FileSystem& files) {
    platform::simulated_pc::SimulatedPc pc(testing_support::quietOptions(), files);
    std::string pushes;
    for (int i = 0; i < 40; ++i) {
        pushes += i % 2 == 0 ? 'k' : 'j';
    }
    const auto keys = platform::script::parseKeyScript(
        "1 key x\n1.1 key +\n2 key k\n2.1 type " + pushes + "\n6 key space\n8 key q\n8.1 key q\n");
    // std::get throws if the script did not parse, so a mistake in it fails the test here.
    platform::script::playScript(pc, std::get<platform::script::KeyScript>(keys));
    std::string reported;
    auto recording = app::sessionRecording(
        pc, "a test's session", [&reported](const std::string& text) { reported = text; });
    // Time comes from the simulated PC, so the recording does not depend on how fast the test
    // runs.
    recording.stopwatch = [&pc] { return pc.elapsed(); };
    platform::script::RecordingMachine recorder(pc, std::move(recording));
    LiftCount lifts;
    // A failed ASSERT leaves just this function. The caller goes on, and its own checks of the
    // files then stop the test.
    ASSERT_EQ(app::playGame(recorder, lifts), 0);
    EXPECT_EQ(lifts.ended, 1);
    EXPECT_EQ(reported, "");
}

TEST(Session, TheLiftKeptWithANewRecordStandsOnlyBesideThatRecord) {
    const auto saved = app::recordInMemory(recordOf(90));
    playRecordedSession(*saved);
    ASSERT_EQ(app::recordFileIn(*saved), recordOf(100));
    ASSERT_NE(saved->find(replays::kKeptLiftName), nullptr);
    const std::string lift = *saved->find(replays::kKeptLiftName);
    // The lift's own size, passed as the second argument below, must be enough for the first row
    // to stand.
    const auto longest = lift.size();

    const struct {
        const char* what;
        std::optional<std::string> record;
        std::optional<std::string> keptLift;
        bool stands;
    } cases[] = {
        {"both as the session saved them", recordOf(100), lift, true},
        {"an older record beside the lift", recordOf(90), lift, false},
        {"no record", std::nullopt, lift, false},
        {"no kept lift", recordOf(100), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from fresh files, so a lift put there by one row cannot help the next.
        const auto files = app::recordInMemory(c.record);
        EXPECT_EQ(app::recordFileIn(*files), c.record);
        if (c.keptLift) {
            files->put(replays::kKeptLiftName, *c.keptLift);
        }
        EXPECT_EQ(app::keptLiftStandsIn(*files, longest), c.stands);
    }
}

}  // namespace
