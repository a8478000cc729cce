/*
 * Checks the arithmetic that places the picture in a window, picks the first window size and
 * chooses the size for sharp scaling.
 */
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::Size;

TEST(ScreenFit, PictureIsTheLargestCentredFourByThree) {
    struct Case {
        Size output;
        Rect picture;
    };
    // At 1920 x 1080 the height decides: 1080 x 4 / 3 = 1440 wide, and half of the 480 left over
    // gives x = 240.
    const Case cases[] = {
        {{960, 720}, {0, 0, 960, 720}},        // exactly 4:3
        {{1920, 1080}, {240, 0, 1440, 1080}},  // wide: black left and right
        {{800, 1000}, {0, 200, 800, 600}},     // tall: black above and below
        {{321, 240}, {0, 0, 320, 240}},        // one spare column, given to the right
        {{1, 1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height));
        EXPECT_EQ(platform::fitPicture(c.output), c.picture);
    }
}

// The sizes are whole multiples of 320 x 240, here 4, 8 and 2 times. The last desktop is smaller
// than one such picture and still gets it.
TEST(ScreenFit, StartingWindowFitsTheDesktop) {
    EXPECT_EQ(platform::startingWindowSize({1920, 1080}), (Size{1280, 960}));
    EXPECT_EQ(platform::startingWindowSize({3840, 2160}), (Size{2560, 1920}));
    EXPECT_EQ(platform::startingWindowSize({1024, 768}), (Size{640, 480}));
    EXPECT_EQ(platform::startingWindowSize({300, 200}), (Size{320, 240}));  // never less
}

// Width and height have their own factors, both rounded up: 1440 / 320 = 4.5 becomes 5 and 1080 /
// 200 = 5.4 becomes 6, giving 1600 x 1200. A factor never falls below 1.
TEST(ScreenFit, SharpPictureScalesByWholeFactorsToCoverTheTarget) {
    EXPECT_EQ(platform::sharpScaleSize({320, 200}, {960, 720}), (Size{960, 800}));
    EXPECT_EQ(platform::sharpScaleSize({320, 200}, {1440, 1080}), (Size{1600, 1200}));
    EXPECT_EQ(platform::sharpScaleSize({640, 200}, {960, 720}), (Size{1280, 800}));
    EXPECT_EQ(platform::sharpScaleSize({320, 200}, {320, 240}), (Size{320, 400}));
    EXPECT_EQ(platform::sharpScaleSize({320, 200}, {100, 75}), (Size{320, 200}));
}

}  // namespace
