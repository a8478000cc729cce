/*
 * Checks the scaling of a screen image to a 4:3 picture and the file names built for screenshots.
 * The first test fills an image with a pattern and follows each pixel of the scaled result back to
 * its source, for two screen widths. The second gives fixed calendar fields, so its names don't
 * depend on the clock.
 */
#include "platform/screenshot_as_seen.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using platform::IndexedImage;
using platform::Size;

TEST(ScreenshotAsSeen, EachScreenPixelBecomesAWholeBlockOfA4To3Picture) {
    struct Case {
        Size screen;
        Size block;
        Size shot;
    };
    const Case cases[] = {
        {{320, 200}, {5, 6}, {1600, 1200}},   // the graphics screen and a 40-column text screen
        {{640, 200}, {5, 12}, {3200, 2400}},  // an 80-column text screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width);
        EXPECT_EQ(platform::pixelBlockAsSeen(c.screen), c.block);
        IndexedImage screen{c.screen.width, c.screen.height, {}};
        for (int i = 0; i < c.screen.width * c.screen.height; ++i) {
            // Pixels side by side differ by 7 modulo 16 and, at both widths, those one above the
            // other by 1, so a block shifted by one pixel shows up.
            screen.pixels.push_back(static_cast<std::uint8_t>((i * 7 + i / c.screen.width) % 16));
        }
        const IndexedImage shot = platform::imageAsSeen(screen);
        ASSERT_EQ((Size{shot.width, shot.height}), c.shot);
        ASSERT_EQ(shot.pixels.size(), static_cast<std::size_t>(c.shot.width) * c.shot.height);
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                // Integer division finds the source pixel: with 5 by 6 blocks, x 7 and y 6 give 1
                // * 320 + 1 = 321.
                const int from = y / c.block.height * screen.width + x / c.block.width;
                ASSERT_EQ(shot.pixels[static_cast<std::size_t>(y * shot.width + x)],
                          screen.pixels[static_cast<std::size_t>(from)])
                    << x << ", " << y;
            }
        }
    }
}

TEST(ScreenshotAsSeen, NamesCarryTheLocalDateAndTimeAndASuffixForTheSameSecond) {
    std::tm time{};
    // The year counts from 1900 and the month from 0, so month 0 has to come out as 01.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 7;
    time.tm_min = 3;
    time.tm_sec = 9;
    EXPECT_EQ(platform::screenshotName(time), "varstapunto-20260105-070309.png");
    EXPECT_EQ(platform::screenshotName(time, 2), "varstapunto-20260105-070309-2.png");
    EXPECT_EQ(platform::screenshotName(time, 12), "varstapunto-20260105-070309-12.png");
}

}  // namespace
