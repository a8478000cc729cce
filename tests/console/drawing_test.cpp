/*
 * Draws lines, filled boxes and circles and compares the set of lit pixels with one worked out
 * beforehand. The screen and drawing objects act on one display and share a current colour, and
 * the tests read the result back through display(). litPixels covers the whole screen, which is
 * why many cases begin by clearing it. The cases show coordinates being rounded, held to 16 bits
 * and cut to 320 by 200 pixels. Calls that can't draw raise a numbered error, which errorOf turns
 * into a value to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "support/run_time_errors.h"

namespace console::testing {
namespace {

using testing_support::errorOf;

class DrawingTest : public ScreenTest {
  protected:
    // Without this each drawing call would raise error 5, because the screen doesn't start in a
    // graphics mode.
    DrawingTest() { screen.setScreenMode(7); }
};

// Both ends count, so 115 to 125 gives 11 points; a top below the bottom gives none.
Points columnOf(int x, int top, int bottom) {
    Points points;
    for (int y = top; y <= bottom; ++y) {
        points.insert({x, y});
    }
    return points;
}

Points box(int left, int top, int right, int bottom) {
    Points points;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            points.insert({x, y});
        }
    }
    return points;
}

// The box tests use this too, with the two points as opposite corners.
struct LineCase {
    std::string name;
    double x1, y1, x2, y2;
    Points expected;
};

TEST_F(DrawingTest, LinesSetExactlyTheTracedPixelsWhicheverEndComesFirst) {
    // Halfway points fix how a line steps. From 0,0 to 4,2 the exact rows at x = 1 and x = 3 are
    // 0.5 and 1.5, and the table wants 1 and 2, stepping early from the left end. The same rule
    // applied from the right end would give 0 and 1, so the swapped round catches a line that
    // depends on the order of its ends.
    const std::vector<LineCase> cases = {
        {"a point", 7, 9, 7, 9, {{7, 9}}},
        {"flat, down to the right", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"flat, up to the right", 0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {"the left arm at rest",
         130,
         105,
         125,
         120,
         {{125, 120},
          {125, 119},
          {126, 118},
          {126, 117},
          {126, 116},
          {127, 115},
          {127, 114},
          {127, 113},
          {128, 112},
          {128, 111},
          {128, 110},
          {129, 109},
          {129, 108},
          {129, 107},
          {130, 106},
          {130, 105}}},
        {"the plate edge at 105.25", 105.25, 115, 105.25, 125, columnOf(105, 115, 125)},
        {"the bar", 110, 120, 170, 120, box(110, 120, 170, 120)},
        {"a diagonal", 3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"cut at the top left", -10, -10, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"cut at the right", 316, 199, 400, 199, box(316, 199, 319, 199)},
        {"all off the screen", -20, 5, -1, 50, {}},
        {"below the screen", 0, 200, 319, 250, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(swapped ? "end points swapped" : "as given");
            screen.clearScreen();
            if (swapped) {
                drawing.drawLine(c.x2, c.y2, c.x1, c.y1, 9);
            } else {
                drawing.drawLine(c.x1, c.y1, c.x2, c.y2, 9);
            }
            EXPECT_EQ(litPixels(display()), c.expected);
        }
    }
}

TEST_F(DrawingTest, LinesSetTheLargerOfDxAndDyPlusOnePixels) {
    // A fan of lines from one centre in every direction.
    for (int dx = -12; dx <= 12; dx += 3) {
        for (int dy = -12; dy <= 12; dy += 4) {
            SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
            screen.clearScreen();
            drawing.drawLine(100, 100, 100 + dx, 100 + dy, 1);
            const auto lit = litPixels(display());
            // One pixel for each step along the longer axis, plus the start: dx = -12 and dy = 8
            // give 13, and 0,0 gives 1. Fewer would mean a gap, more a doubled step.
            EXPECT_EQ(lit.size(),
                      static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
            EXPECT_TRUE(lit.contains({100, 100}));
            EXPECT_TRUE(lit.contains({100 + dx, 100 + dy}));
        }
    }
}

TEST_F(DrawingTest, FilledBoxesCoverTheirCornersInEitherOrder) {
    const std::vector<LineCase> cases = {
        {"the torso at rest", 130, 105, 150, 105, box(130, 105, 150, 105)},
        {"the right plate", 173.75, 115, 170, 125, box(170, 115, 174, 125)},
        {"one pixel", 5, 5, 5, 5, {{5, 5}}},
        {"cut at the corner", -5, -5, 3, 2, box(0, 0, 3, 2)},
        {"cut at the far corner", 318, 197, 1000, 1000, box(318, 197, 319, 199)},
        {"all off the screen", 320, 0, 400, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(swapped ? "corners swapped" : "as given");
            screen.clearScreen();
            if (swapped) {
                // Exchanging only x names the same box by its other diagonal, top right to bottom
                // left.
                drawing.fillBox(c.x2, c.y1, c.x1, c.y2, 3);
            } else {
                drawing.fillBox(c.x1, c.y1, c.x2, c.y2, 3);
            }
            EXPECT_EQ(litPixels(display()), c.expected);
        }
    }
    // Checks the helper itself: 173.75 rounds to 174, so the plate is 5 columns by 11 rows.
    EXPECT_EQ(box(170, 115, 174, 125).size(), 55U);
}

// Offsets of a circle's outline: for each dy from -ry to +ry, the dx of its pixels.
Points outline(int cx, int cy, const std::vector<std::pair<int, std::vector<int>>>& rows) {
    Points points;
    for (const auto& [dy, dxs] : rows) {
        for (int dx : dxs) {
            points.insert({cx + dx, cy + dy});
        }
    }
    return points;
}

// The rows stop at 2 while the columns reach 3, and at 4 against 5 for the larger radius. Such an
// outline looks round where 320 by 200 pixels fill a screen of 4 to 3, as each pixel is then
// taller than it is wide.
const std::vector<std::pair<int, std::vector<int>>> kRadius3 = {
    {-2, {-1, 0, 1}}, {-1, {-2, 2}}, {0, {-3, 3}}, {1, {-2, 2}}, {2, {-1, 0, 1}}};
const std::vector<std::pair<int, std::vector<int>>> kRadius5 = {
    {-4, {-2, -1, 0, 1, 2}},
    {-3, {-3, 3}},
    {-2, {-4, 4}},
    {-1, {-5, 5}},
    {0, {-5, 5}},
    {1, {-5, 5}},
    {2, {-4, 4}},
    {3, {-3, 3}},
    {4, {-2, -1, 0, 1, 2}},
};

TEST_F(DrawingTest, CirclesOfTheGamesTwoRadiiSetTheirTablesOfPixels) {
    struct Case {
        std::string name;
        double x, y, r;
        Points expected;
    };
    const std::vector<Case> cases = {
        {"a hand", 125, 120, 3, outline(125, 120, kRadius3)},
        {"the head", 140, 100, 5, outline(140, 100, kRadius5)},
        {"a hand at a rounded centre", 154.5, 100.25, 3, outline(154, 100, kRadius3)},
        {"the head in the corner", 0, 0, 5,
         [] {
             Points onScreen;
             for (const auto& p : outline(0, 0, kRadius5)) {
                 // Round a centre at 0,0 only the left and top edges cut the outline, so the far
                 // edges need no test.
                 if (p.first >= 0 && p.second >= 0) {
                     onScreen.insert(p);
                 }
             }
             return onScreen;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clearScreen();
        drawing.drawCircle(c.x, c.y, c.r, 12);
        EXPECT_EQ(litPixels(display()), c.expected);
    }
    // The set would swallow a pixel listed twice, so these sizes also vouch for the tables.
    EXPECT_EQ(outline(0, 0, kRadius3).size(), 12U);
    EXPECT_EQ(outline(0, 0, kRadius5).size(), 24U);
}

TEST_F(DrawingTest, TinyRadiiDrawTheSmallestOutline) {
    // Both radii round to 0 or 1 and become 1: the four neighbours of the centre.
    for (double r : {0.0, 0.4, 1.0}) {
        SCOPED_TRACE(r);
        screen.clearScreen();
        drawing.drawCircle(50, 50, r, 2);
        // The centre itself stays dark, and the outline still reaches one row up and down instead
        // of being flattened to a line.
        EXPECT_EQ(litPixels(display()), (Points{{49, 50}, {51, 50}, {50, 49}, {50, 51}}));
    }
}

TEST_F(DrawingTest, CoordinatesRoundToTheNearestPixelHalvesToEven) {
    // 106.5 goes down and 107.5 goes up, each to the even neighbour. By the same rule -0.5 lands
    // on pixel 0 and is drawn, not cut off as -1 would be.
    const std::vector<std::pair<double, int>> cases = {
        {106.5, 106}, {107.5, 108}, {105.25, 105}, {173.75, 174},
        {0.5, 0},     {1.5, 2},     {-0.5, 0},     {2.4999, 2},
    };
    for (const auto& [value, pixel] : cases) {
        SCOPED_TRACE(value);
        screen.clearScreen();
        // The line puts the value in x and the box puts it in y, so both axes are checked in one
        // picture.
        drawing.drawLine(value, 10, value, 10, 15);
        drawing.fillBox(20, value, 20, value, 15);
        EXPECT_EQ(litPixels(display()), (Points{{pixel, 10}, {20, pixel}}));
    }
}

TEST_F(DrawingTest, ColourIsTakenModulo16AndDefaultsToTheCurrentColour) {
    // -1 must give 15, whereas the % operator of C++ would leave -1.
    const std::vector<std::pair<int, int>> cases = {{16, 0}, {20, 4}, {15, 15}, {31, 15}, {-1, 15}};
    for (const auto& [given, shown] : cases) {
        SCOPED_TRACE(given);
        // A grey ground makes colour 0 visible: on a cleared screen, drawing with 16 would look
        // the same as not drawing.
        drawing.fillBox(0, 0, 319, 199, 7);
        drawing.drawLine(1, 1, 1, 1, given);
        drawing.fillBox(2, 2, 2, 2, given);
        drawing.drawCircle(10, 10, 3, given);
        EXPECT_EQ(display().pixel(1, 1), shown);
        EXPECT_EQ(display().pixel(2, 2), shown);
        // The rightmost pixel of the circle, 10 + 3; its centre isn't drawn.
        EXPECT_EQ(display().pixel(13, 10), shown);
    }

    // setScreenMode 7 sets the current colour back to 15; setColour 0 makes the colourless
    // calls erase.
    screen.setColour(4);
    screen.clearScreen();
    screen.setScreenMode(7);
    drawing.drawLine(0, 0, 9, 0);
    drawing.fillBox(0, 1, 9, 2);
    EXPECT_EQ(litPixels(display()), box(0, 0, 9, 2));
    EXPECT_EQ(display().pixel(0, 0), 15);
    EXPECT_EQ(display().pixel(0, 2), 15);
    // The erasing calls cover rows 0 and 1 only, so row 2 has to survive them.
    screen.setColour(0);
    drawing.drawLine(0, 0, 9, 0);
    drawing.fillBox(0, 1, 9, 1);
    EXPECT_EQ(litPixels(display()), box(0, 2, 9, 2));
    EXPECT_EQ(screen.currentColour(), 0);
}

TEST_F(DrawingTest, EveryDrawingRaisesTheDisplayGeneration) {
    const std::vector<std::function<void()>> calls = {
        [&] { drawing.drawLine(1, 1, 5, 5); },   [&] { drawing.drawLine(1, 1, 5, 5, 3); },
        [&] { drawing.fillBox(1, 1, 5, 5); },    [&] { drawing.fillBox(1, 1, 5, 5, 3); },
        [&] { drawing.drawCircle(9, 9, 3, 3); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const auto before = display().generation;
        calls[i]();
        // Only a rise is asked for, not its size, so a call may count more than once.
        EXPECT_GT(display().generation, before);
    }
}

// This uses ScreenTest directly, because the DrawingTest constructor would already have switched
// to the graphics screen.
TEST_F(ScreenTest, DrawingOffTheGraphicsScreenIsError5AndDrawsNothing) {
    const std::vector<std::function<void()>> calls = {
        [&] { drawing.drawLine(1, 1, 5, 5); },   [&] { drawing.drawLine(1, 1, 5, 5, 3); },
        [&] { drawing.fillBox(1, 1, 5, 5); },    [&] { drawing.fillBox(1, 1, 5, 5, 3); },
        [&] { drawing.drawCircle(9, 9, 3, 3); },
    };
    for (const char* when : {"on the starting screen", "on the text screen"}) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(errorOf(calls[i]), 5);
            EXPECT_TRUE(litPixels(display()).empty());
        }
        // Prepares the second round: the first ran on the screen as it started, the next runs on
        // the text screen.
        screen.setScreenMode(0);
    }
}

TEST_F(DrawingTest, CoordinatesBeyondSixteenBitsAndNegativeRadiiAreErrors) {
    struct Case {
        std::string name;
        std::function<void()> call;
        int error;
    };
    // The range is checked after rounding: 32767.5 goes to the even 32768 and is too large.
    // -32768.5 would round to -32768 and pass, hence the .6. An expected 0 means no error.
    const std::vector<Case> cases = {
        {"x past 32767", [&] { drawing.drawLine(0, 0, 32767.5, 0); }, 6},
        {"y below -32768", [&] { drawing.fillBox(0, -32768.6, 0, 0); }, 6},
        {"not a number", [&] { drawing.drawCircle(0, 0, std::nan(""), 1); }, 6},
        {"a negative radius", [&] { drawing.drawCircle(50, 50, -3, 1); }, 5},
        {"the edge of the range", [&] { drawing.drawLine(-32768, 0, 32767, 0, 1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.call), c.error);
    }
    // Nothing clears the screen between the cases, so this also shows that the failed calls lit
    // nothing outside row 0. The line across the full range is cut to the screen's 320 columns.
    EXPECT_EQ(litPixels(display()), box(0, 0, 319, 0));
}

}  // namespace
}  // namespace console::testing
