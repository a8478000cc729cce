#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "headless_run.h"

namespace end_to_end {
namespace {

// Lifts played from key scripts: the pushes are typed ahead together with the key that starts
// the lift, so each step of the lift reads the next one.
struct AttemptCase {
    const char* name;
    std::string weightKeys;  // from the shipped record's 100 kg
    std::string pushes;
    const char* message;
    std::optional<int> barRow;  // where the bar of the last pose lies, when the lift text says
    const char* golden;         // runs that end in the same pose share it
};

void PrintTo(const AttemptCase& c, std::ostream* out) {
    *out << c.name;
}

std::string repeated(const std::string& keys, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += keys;
    }
    return text;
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

class AttemptRunTest : public ::testing::TestWithParam<AttemptCase> {
  protected:
    AttemptRunTest() { ScratchDirectory::write("paino.enk", "100,\"Matti\",15707\r\n"); }
    ScratchDirectory directory;
};

TEST_P(AttemptRunTest, EndsWithItsMessageAndLastPose) {
    const AttemptCase& c = GetParam();
    std::string script = "1 key x\n";
    script += "1.1 type " + c.weightKeys + "\n";
    script += "1.5 key k\n";
    if (!c.pushes.empty()) {
        script += "1.5 type " + c.pushes + "\n";
    }
    script += "7 screenshot end.png\n8 end\n";
    const RunOutcome run = runHeadless(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::optional<platform::IndexedImage> end = platform::png::readPng("end.png");
    ASSERT_TRUE(end);
    EXPECT_EQ(textRow(*end, 1), c.message);
    EXPECT_EQ(textRow(*end, 3), "");  // no record below the record's 100 kg
    if (c.barRow) {
        EXPECT_EQ(barRow(*end), c.barRow);
    }
    expectGolden("end.png", c.golden);
}

const std::string kTo50 = "-----";
const std::string kTo2000 = std::string(190, '+');

INSTANTIATE_TEST_SUITE_P(
    Lifts, AttemptRunTest,
    ::testing::Values(
        // barY first exceeds 120 on step 79 (about 120.112).
        AttemptCase{"kg50_no_key", kTo50, "", "EP\x8eONNISTUIT!!!", 120, "attempt_50_lost.png"},
        // barY first falls below 57 on step 28 (about 56.156).
        AttemptCase{"kg50_alternating", kTo50, repeated("kj", 40), "ONNISTUIT!!!", 56,
                    "attempt_50_won.png"},
        // The first "j" is out of turn and dropped: the lift is won a step later.
        AttemptCase{"kg50_j_first", kTo50, repeated("jk", 40), "ONNISTUIT!!!", std::nullopt,
                    "attempt_50_won.png"},
        // Only the first "k" counts.
        AttemptCase{"kg50_k_only", kTo50, std::string(120, 'k'), "EP\x8eONNISTUIT!!!", std::nullopt,
                    "attempt_50_lost.png"},
        AttemptCase{"kg2000_no_key", kTo2000, "", "EP\x8eONNISTUIT!!!", std::nullopt,
                    "attempt_2000_lost.png"},
        // The bar cannot rise: each step adds -2 + 2 + the fatigue.
        AttemptCase{"kg2000_alternating", kTo2000, repeated("kj", 80), "EP\x8eONNISTUIT!!!",
                    std::nullopt, "attempt_2000_lost.png"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace end_to_end
