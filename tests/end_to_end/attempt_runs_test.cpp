#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "headless_run.h"
#include "support/default_record.h"
#include "support/lift_runs.h"

namespace end_to_end {
namespace {

using testing_support::LiftRun;

// Lifts played from key scripts: the pushes are typed ahead together with the key that starts
// the lift, so each step of the lift reads the next one.

// The keys from the shipped record's 100 kg to the run's weight.
std::string weightKeys(const LiftRun& run) {
    const int tens = (run.weightKg - 100) / 10;
    return tens < 0 ? std::string(static_cast<std::size_t>(-tens), '-')
                    : std::string(static_cast<std::size_t>(tens), '+');
}

// A key for each step of the lift and a few more.
std::string typedPushes(const LiftRun& run) {
    std::string keys;
    for (int step = 1; !run.pushes.empty() && step <= run.steps + 10; ++step) {
        keys += testing_support::pushOf(run, step);
    }
    return keys;
}

// The row on which the whole bar, x 110 to 170, shows in white.
std::optional<int> barRow(const platform::IndexedImage& image) {
    for (int y = 0; y < image.height; ++y) {
        bool whole = true;
        for (int x = 110; x <= 170 && whole; ++x) {
            whole = image.pixels[static_cast<std::size_t>(y * image.width + x)] == 15;
        }
        if (whole && y != 126) {  // row 126 is the floor
            return y;
        }
    }
    return std::nullopt;
}

class AttemptRunTest : public ::testing::TestWithParam<LiftRun> {
  protected:
    AttemptRunTest() { ScratchDirectory::write("paino.enk", testing_support::kDefaultRecord); }
    ScratchDirectory directory;
};

TEST_P(AttemptRunTest, EndsWithItsMessageAndLastPose) {
    const LiftRun& run = GetParam();
    std::string script = "1 key x\n";
    script += "1.1 type " + weightKeys(run) + "\n";
    script += "1.5 key k\n";
    if (const std::string pushes = typedPushes(run); !pushes.empty()) {
        script += "1.5 type " + pushes + "\n";
    }
    script += "7 screenshot end.png\n8 end\n";
    const RunOutcome outcome = runHeadless(script);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    const std::optional<platform::IndexedImage> end = platform::png::readPng("end.png");
    ASSERT_TRUE(end);
    EXPECT_EQ(textRow(*end, 1), run.won ? "ONNISTUIT!!!" : "EP\x8eONNISTUIT!!!");
    EXPECT_EQ(textRow(*end, 3), "");  // no record below the record's 100 kg
    EXPECT_EQ(barRow(*end), run.barRow);
    if (run.golden != nullptr) {
        expectGolden("end.png", run.golden);
    }
}

INSTANTIATE_TEST_SUITE_P(Lifts, AttemptRunTest, ::testing::ValuesIn(testing_support::liftRuns()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace end_to_end
