/*
 * Checks that the choice to show or hide a meter is read back from a small settings file, and that
 * a missing or unrecognised file counts as shown. A scratch directory, emptied before use, keeps
 * leftovers from deciding a result.
 */
#include "platform/desktop/meter_setting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class MeterSettingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("meter-setting-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_F(MeterSettingTest, KeptChoiceIsReadBackAndAnyOtherFileShowsTheMeter) {
    const fs::path settings = directory_ / "window.settings";
    EXPECT_TRUE(platform::desktop::meterShownIn(settings)) << "no file yet";
    // Hiding comes first because a missing file already reads as shown, so only false proves the
    // write. Ending on false also fixes the bytes compared below.
    for (const bool shown : {false, true, false}) {
        ASSERT_TRUE(platform::desktop::keepMeterShown(settings, shown));
        EXPECT_EQ(platform::desktop::meterShownIn(settings), shown);
    }
    // The same bytes on every system: no line end of Windows' own.
    std::ifstream in(settings, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "meter off\n");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next read.
    std::ofstream(settings, std::ios::trunc) << "something else\n";
    EXPECT_TRUE(platform::desktop::meterShownIn(settings));
}

TEST_F(MeterSettingTest, AFileThatCannotBeWrittenIsSaidToBe) {
    EXPECT_FALSE(
        platform::desktop::keepMeterShown(directory_ / "missing" / "window.settings", false));
    EXPECT_FALSE(platform::desktop::keepMeterShown(directory_, false)) << "a directory";
}

}  // namespace
