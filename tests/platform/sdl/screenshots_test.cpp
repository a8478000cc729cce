/*
 * Takes screenshots of display memory in a scratch directory and checks the file's name, its
 * picture and what is said on standard error. The clock is a fixed function, so each shot falls in
 * the same second and the numbering of names can be tested exactly. The fixture's take captures
 * the message of a shot into said_ and passes on the returned name, which is empty when nothing
 * was written.
 */
#include "platform/sdl/screenshots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::DisplayMemory;
using platform::VideoMode;
using platform::sdl::Screenshots;
using testing_support::ScratchDirectory;

// 2026-12-25 06:15:30 local time.
std::time_t christmasMorning() {
    // Years count from 1900 and months from 0, so 11 is December. The -1 leaves summer time to
    // mktime, and the local time comes out the same in whatever zone the test runs.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 25;
    local.tm_hour = 6;
    local.tm_min = 15;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

const std::string kName = "varstapunto-20261225-061530";

DisplayMemory graphicsScreen() {
    DisplayMemory display;
    display.mode = VideoMode::Graphics;
    // Different colours in opposite corners make a flipped or cut picture differ from the expected
    // one.
    display.pixel(0, 0) = 14;
    display.pixel(319, 199) = 4;
    return display;
}

class ScreenshotsTest : public testing::Test {
  protected:
    std::optional<std::string> take(const DisplayMemory& display) {
        testing::internal::CaptureStderr();
        auto name = shots_.take(display);
        said_ = testing::internal::GetCapturedStderr();
        return name;
    }

    // Declared before shots_, so the directory is made first and removed last.
    ScratchDirectory directory_;
    Screenshots shots_{"", christmasMorning};
    std::string said_;
};

TEST_F(ScreenshotsTest, TheScreenAsSeenUnderTheMomentsName) {
    DisplayMemory text;
    text.mode = VideoMode::Text;
    text.textColumns = 80;
    text.cell(0, 0).character = 'A';
    struct Case {
        DisplayMemory display;
        int width, height;
    };
    const Case cases[] = {{graphicsScreen(), 1600, 1200}, {text, 3200, 2400}};
    std::string expected = kName + ".png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(take(c.display), expected);
        EXPECT_EQ(said_, "Screenshot " + expected + "\n");
        const auto shot = platform::png::readPng(expected);
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(shot->width, c.width);
        EXPECT_EQ(shot->height, c.height);
        EXPECT_EQ(*shot, platform::imageAsSeen(platform::renderScreen(c.display)));
        // The clock stands still, so the second shot finds the first one's name taken and gets the
        // suffix -2.
        expected = kName + "-2.png";  // the second in the same second
    }
    // Each written whole beside the others, with no temporary file left behind.
    EXPECT_EQ(directory_.names(), (std::vector<std::string>{kName + "-2.png", kName + ".png"}));
}

TEST_F(ScreenshotsTest, ALinkNamedLikeTheNextShotIsNeverFollowed) {
    ScratchDirectory::write(kName + ".png", "taken");
    // A link to nowhere looks absent to a check that follows links, and a plain create through it
    // would make elsewhere.png. The name must count as taken.
    ASSERT_EQ(::symlink("elsewhere.png", (kName + "-2.png").c_str()), 0);  // to nowhere
    // The target is written on the next line, so by the time of the shot this link leads to a real
    // file. With a file and two links in the way, the first free name is -4.
    ASSERT_EQ(::symlink("taken.png", (kName + "-3.png").c_str()), 0);
    ScratchDirectory::write("taken.png", "someone's file");
    EXPECT_EQ(take(graphicsScreen()), kName + "-4.png");
    EXPECT_FALSE(fs::exists("elsewhere.png"));
    EXPECT_TRUE(fs::is_symlink(kName + "-2.png"));
    EXPECT_EQ(ScratchDirectory::read("taken.png"), "someone's file");
    EXPECT_EQ(ScratchDirectory::read(kName + ".png"), "taken");
    EXPECT_TRUE(platform::png::readPng(kName + "-4.png").has_value());
}

TEST_F(ScreenshotsTest, NoPictureOrNoPlaceForItWritesNothing) {
    EXPECT_EQ(take(DisplayMemory{}), std::nullopt);  // the starting screen
    EXPECT_EQ(said_, "");
    // This object has its own folder, which does not exist, so the fixture's take cannot be used
    // and the message is captured here.
    Screenshots nowhere("missing", christmasMorning);
    testing::internal::CaptureStderr();
    EXPECT_EQ(nowhere.take(graphicsScreen()), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "varstapunto: cannot write the screenshot missing/" + kName +
                  ".png: No such file or directory\n");
    // The failed shot must not create the folder either.
    EXPECT_EQ(directory_.names(), std::vector<std::string>{});
}

}  // namespace
