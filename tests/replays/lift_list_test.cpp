// The lifts of a key script, and each lift's own script, which plays that lift alone to the
// same result and the same picture.

#include "replays/lift_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "console/console.h"
#include "game/flow.h"
#include "platform/memory_file_system.h"
#include "platform/screen_image.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/file_text.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

const std::filesystem::path kSessions = std::filesystem::path(TEST_DATA_DIR) / "sessions";
const std::string kDefaultRecord = "100,\"Matti\",15707\r\n";

using testing_support::readText;

replays::LiftList liftsOf(const std::string& text) {
    auto listed = replays::listLifts(text, kDefaultRecord);
    EXPECT_TRUE(std::holds_alternative<replays::LiftList>(listed));
    return std::get<replays::LiftList>(std::move(listed));
}

// The picture of the script's run at `at`, simulated time since the start.
std::vector<std::uint8_t> pictureAt(const std::string& text, nanoseconds at) {
    auto parsed = platform::script::parseKeyScript(text);
    const auto& keys = std::get<platform::script::KeyScript>(parsed);
    platform::MemoryFileSystem files;
    files.put("paino.enk", keys.recordFile.value_or(kDefaultRecord));
    platform::simulated_pc::SimulatedPc::Options options;
    options.startTimeOfDay = keys.startTimeOfDay.value_or(12h);
    options.echoTerminal = false;
    platform::simulated_pc::SimulatedPc pc(options, files);
    platform::script::playScript(pc, keys);
    std::vector<std::uint8_t> picture;
    pc.scheduleAction(at, [&] { picture = platform::renderScreen(*pc.display()).pixels; });
    console::runProgram(pc, game::run);
    return picture;
}

struct Expected {
    float weightKg;
    const char* name;
    replays::Outcome outcome;
    bool newRecord;
    float recordKg;
    const char* recordHolder;
    // A lift that starts a step into its pacing has no script: a fresh game can't start there.
    bool playsAlone = true;
};

TEST(LiftList, EachSessionsLiftWithItsResultAndTheRecordItStartedFrom) {
    using enum replays::Outcome;
    const struct {
        const char* session;
        std::vector<Expected> lifts;
    } cases[] = {
        {"lost-lift", {{1960, "Matti", Lost, false, 100, "Matti"}}},
        {"midnight", {{110, "Matti", Won, true, 100, "Matti"}}},
        {"new-record", {{110, "J\xc3\xa4\xc3\xa4karhu", Won, true, 100, "Matti"}}},
        {"title-again", {{110, "Matti", Won, true, 100, "Matti"}}},
        // A record, a lift lost on it (the next play screen starts at its weight), a record by
        // a new name, and a lift by that name, which differs from the record's holder's.
        {"../replays/four-lifts",
         {{110, "Matti", Won, true, 100, "Matti"},
          {1900, "Matti", Lost, false, 110, "Matti"},
          {120, "Ada \"A\"", Won, true, 110, "Matti"},
          {120, "Ada \"A\"", Won, false, 120, "Ada 'A'"}}},
        // The weight's keys typed at the moment the title is left.
        {"../replays/weight-typed-ahead", {{120, "Matti", Won, true, 100, "Matti"}}},
        // The first lift ends on an odd step, so the second starts a step into its pacing.
        {"../replays/odd-steps",
         {{110, "Matti", Won, true, 100, "Matti"},
          {110, "Matti", Won, false, 110, "Matti", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        const std::string text = readText(kSessions / (std::string(c.session) + ".keys"));
        const replays::LiftList list = liftsOf(text);
        ASSERT_EQ(list.lifts.size(), c.lifts.size());
        for (std::size_t i = 0; i < c.lifts.size(); ++i) {
            SCOPED_TRACE("lift " + std::to_string(i + 1));
            const replays::Lift& lift = list.lifts[i];
            const Expected& want = c.lifts[i];
            EXPECT_EQ(lift.number, static_cast<int>(i) + 1);
            EXPECT_EQ(lift.weightKg, want.weightKg);
            EXPECT_EQ(lift.name, want.name);
            EXPECT_EQ(lift.outcome, want.outcome);
            EXPECT_EQ(lift.newRecord, want.newRecord);
            EXPECT_EQ(lift.recordKg, want.recordKg);
            EXPECT_EQ(lift.recordHolder, want.recordHolder);
            EXPECT_LT(lift.playScreenAt, lift.startedAt);
            EXPECT_LT(lift.startedAt, lift.resultAt);

            // Its own script plays it alone: the same lift, the same picture at its result.
            if (!want.playsAlone) {
                EXPECT_FALSE(lift.script) << *lift.script;
                continue;
            }
            ASSERT_TRUE(lift.script);
            const replays::LiftList alone = liftsOf(*lift.script);
            ASSERT_EQ(alone.lifts.size(), 1U) << *lift.script;
            const replays::Lift& same = alone.lifts.front();
            EXPECT_EQ(same.weightKg, lift.weightKg);
            EXPECT_EQ(same.name, lift.name);
            EXPECT_EQ(same.outcome, lift.outcome);
            EXPECT_EQ(same.newRecord, lift.newRecord);
            EXPECT_EQ(same.recordFile, lift.recordFile);
            EXPECT_EQ(same.resultAt - same.startedAt, lift.resultAt - lift.startedAt);
            EXPECT_EQ(pictureAt(*lift.script, same.resultAt), pictureAt(text, lift.resultAt))
                << *lift.script;
        }
    }
}

TEST(LiftList, TheHeaviestWonLiftAndTheLastRecordAreTheFirstOfEquals) {
    const replays::LiftList four =
        liftsOf(readText(kSessions / ".." / "replays" / "four-lifts.keys"));
    ASSERT_NE(replays::heaviestWonLift(four), nullptr);
    EXPECT_EQ(replays::heaviestWonLift(four)->number, 3);  // 120 kg, as the fourth
    ASSERT_NE(replays::lastRecordLift(four), nullptr);
    EXPECT_EQ(replays::lastRecordLift(four)->number, 3);

    const replays::LiftList lost = liftsOf(readText(kSessions / "lost-lift.keys"));
    EXPECT_EQ(replays::heaviestWonLift(lost), nullptr);
    EXPECT_EQ(replays::lastRecordLift(lost), nullptr);

    // No record at all: the game stops at its start, and there is no lift.
    auto none = replays::listLifts("0.5 key x\n1 key k\n", std::nullopt);
    ASSERT_TRUE(std::holds_alternative<replays::LiftList>(none));
    EXPECT_TRUE(std::get<replays::LiftList>(none).lifts.empty());
    auto bad = replays::listLifts("1 key x\n0.5 key k\n", kDefaultRecord);
    ASSERT_TRUE(std::holds_alternative<platform::script::ScriptError>(bad));
    EXPECT_EQ(std::get<platform::script::ScriptError>(bad).line, 2);
}

}  // namespace
