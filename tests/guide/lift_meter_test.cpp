#include "guide/lift_meter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/memory_file_system.h"
#include "platform/script/replay.h"
#include "support/quiet_pc.h"

namespace {

using namespace std::chrono_literals;
using Shows = platform::MeterReading::Shows;

std::string sessionScript(const std::string& name) {
    std::ifstream in(std::filesystem::path(TEST_DATA_DIR) / "sessions" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Follows the game beside the meter and checks the meter's reading against the game's own
// variables after every call.
class CheckedMeter : public game::LiftObserver {
  public:
    explicit CheckedMeter(guide::LiftMeter& meter) : meter_(meter) {}

    int steps = 0;
    int weightsShown = 0;

    void weightShown(const game::GameVariables& v) override {
        meter_.weightShown(v);
        const platform::MeterReading reading = meter_.reading();
        EXPECT_EQ(reading.shows, Shows::Weight);
        EXPECT_EQ(reading.weightKg, v.weightKg);
        ++weightsShown;
    }
    void liftStarted(const game::GameVariables& v) override {
        meter_.liftStarted(v);
        EXPECT_EQ(meter_.reading().shows, Shows::Lift);
        EXPECT_EQ(meter_.reading().height, game::kFallenBarY - game::kStartBarY);
    }
    void liftStepped(const game::GameVariables& v, bool pushed) override {
        meter_.liftStepped(v, pushed);
        const platform::MeterReading reading = meter_.reading();
        // The bar's height is the game's own row, counted up from where a lift is lost.
        EXPECT_DOUBLE_EQ(reading.height, game::kFallenBarY - static_cast<double>(v.barY));
        EXPECT_DOUBLE_EQ(meter_.lifts().back().samples.back().height, reading.height);
        EXPECT_EQ(reading.winningHeight, game::kFallenBarY - game::kWinningBarY);
        EXPECT_FALSE(reading.over);
        ++steps;
    }
    void liftEnded(const game::GameVariables& v) override {
        meter_.liftEnded(v);
        EXPECT_TRUE(meter_.reading().over);
        EXPECT_EQ(meter_.reading().won, v.liftSucceeded == 1);
    }

  private:
    guide::LiftMeter& meter_;
};

TEST(LiftMeter, FollowsTheGamesOwnHeightAtEveryStepOfARecordedSession) {
    auto parsed = platform::script::parseKeyScript(sessionScript("won-then-lost.keys"));
    ASSERT_TRUE(std::holds_alternative<platform::script::KeyScript>(parsed));
    auto& script = std::get<platform::script::KeyScript>(parsed);
    platform::MemoryFileSystem files;
    files.put(game::kRecordFileName, *script.recordFile);
    platform::simulated_pc::SimulatedPc pc(testing_support::quietOptions(*script.startTimeOfDay),
                                           files);
    platform::script::playScript(pc, script);

    guide::NeededRates rates;
    guide::LiftMeter meter(rates);
    std::vector<bool> ended;
    meter.onLiftEnded([&](const guide::LiftCourse& lift) { ended.push_back(lift.won); });
    CheckedMeter checked(meter);
    EXPECT_EQ(console::runProgram(
                  pc, [&](console::Console& console) { game::runObserved(console, checked); }),
              0);

    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
    ASSERT_EQ(meter.lifts().size(), 2u);
    EXPECT_GT(checked.steps, 200);
    EXPECT_GT(checked.weightsShown, 0);
    // The presses counted over a second: 12 a second in the won lift (the clock's ticks round
    // it by one), 3 in the lost one; the best is the session's.
    const auto highest = [](const guide::LiftCourse& lift) {
        double rate = 0;
        for (const guide::LiftSample& sample : lift.samples) {
            rate = std::max(rate, sample.pressRate);
        }
        return rate;
    };
    EXPECT_NEAR(highest(meter.lifts()[0]), 12, 1);
    EXPECT_NEAR(highest(meter.lifts()[1]), 3, 1);
    EXPECT_EQ(meter.reading().bestRate, highest(meter.lifts()[0]));
    // Time runs on from the first step, by the game's clock.
    const auto& won = meter.lifts()[0].samples;
    EXPECT_EQ(won.front().seconds, 0);
    EXPECT_GT(won.back().seconds, 3);
    EXPECT_LT(won.back().seconds, 4);
    // The needed rate of the weight is the search's.
    EXPECT_EQ(meter.neededRate(meter.lifts()[0]), guide::searchNeededRate({100, 0.1F}));
}

}  // namespace
