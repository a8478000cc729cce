/*
 * Checks how a missing record is restored from temporary files left behind by a save that did not
 * finish. One test settles which bytes count as a whole record line; the others hand
 * recoverMissingRecord a list of leftovers, newest first, and look at the directory afterwards.
 */
#include "app/record_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

TEST(WholeRecordLine, IsOneLineAsTheGameWritesIt) {
    // A whole line has a number, a quoted name and a second number, and ends in exactly one
    // "\r\n". The name may be empty or hold bytes such as \x84, but not a quote.
    const struct {
        const char* bytes;
        bool whole;
    } cases[] = {
        {"100,\"Matti\",15707\r\n", true},
        {"102.5,\"M\x84ki\",12802\r\n", true},
        {"100,\"\",0\r\n", true},
        {"", false},
        {"100,\"Matti\",15707", false},  // cut short before the line end
        {"100,\"Matti\",157", false},
        {"100,\"Mat", false},
        {"100,\"Matti\",15707\n", false},
        {"100,\"Matti\",15707\r\n100,\"Matti\",15707\r\n", false},
        {"clock 12:00:00\r\n", false},  // a key script, say
        {"100,Matti,15707\r\n", false},
        {"x,\"Matti\",15707\r\n", false},
        {"100,\"Matti\",\r\n", false},
        {"100,\"Ma\"tti\",15707\r\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::wholeRecordLine(c.bytes), c.whole) << c.bytes;
    }
}

class RecordRecovery : public testing::Test {
  protected:
    // The leftovers in the order given, as full paths.
    app::Leftovers leftovers(const std::vector<std::string>& names) const {
        // The function returned refers to `names` and does not copy it. A list written in the call
        // lives until that whole expression ends, which is long enough; storing the function for
        // later would leave it dangling.
        return [this, names](const std::string& beside) {
            EXPECT_EQ(fs::path(beside), scratch_.path() / "paino.enk");
            std::vector<std::string> paths;
            paths.reserve(names.size());
            for (const auto& name : names) {
                paths.push_back((scratch_.path() / name).string());
            }
            return paths;
        };
    }
    ScratchDirectory scratch_;
};

TEST_F(RecordRecovery, TheNewestWholeRecordTakesTheMissingOnesPlace) {
    ScratchDirectory::write(".varstapunto-7-1.tmp", "110,\"M");  // cut short
    // The newest leftover is cut short, so this second one is taken; the third is whole as well,
    // but older.
    ScratchDirectory::write(".varstapunto-7-0.tmp", "110,\"M\x84ki\",16874\r\n");
    ScratchDirectory::write("rf1A2B.tmp", "100,\"Matti\",15707\r\n");
    EXPECT_TRUE(app::recoverMissingRecord(
        scratch_.path(),
        leftovers({".varstapunto-7-1.tmp", ".varstapunto-7-0.tmp", "rf1A2B.tmp"})));
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "110,\"M\x84ki\",16874\r\n");
    // The leftover that was taken is gone under its old name, and the two others stay.
    EXPECT_EQ(scratch_.names(),
              (std::vector<std::string>{".varstapunto-7-1.tmp", "paino.enk", "rf1A2B.tmp"}));
}

TEST_F(RecordRecovery, ARecordThereOrNoWholeOneLeftChangesNothing) {
    ScratchDirectory::write("rf1A2B.tmp", "100,\"Matti\",15707\r\n");
    ScratchDirectory::write("paino.enk", "");  // even an empty one is the player's to mend
    EXPECT_FALSE(app::recoverMissingRecord(scratch_.path(), leftovers({"rf1A2B.tmp"})));
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "");
    fs::remove("paino.enk");
    ScratchDirectory::write("lift.tmp", "clock 12:00:00\n");
    // One leftover is no record line and the other does not exist; neither may raise an error or
    // become the record.
    EXPECT_FALSE(app::recoverMissingRecord(scratch_.path(), leftovers({"lift.tmp", "gone.tmp"})));
    EXPECT_EQ(scratch_.names(), (std::vector<std::string>{"lift.tmp", "rf1A2B.tmp"}));
}

}  // namespace
