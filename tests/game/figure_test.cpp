#include "game/figure.h"

#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"

namespace game::testing {
namespace {

// A colour as one character in the expected rows below.
char colourLetter(std::uint8_t colour) {
    switch (colour) {
        case 0:
            return '.';
        case 4:
            return 'R';  // red: the hands
        case 12:
            return 'L';  // light red: the head
        case 14:
            return 'Y';  // yellow: the body
        case 15:
            return 'W';  // white: bar, plates, floor
        default:
            return '?';
    }
}

class FigureTest : public GameTest {
  protected:
    FigureTest() {
        enterGraphics();
        v.bodyColour = 14;
    }

    void pose(float barY, float headY, float load) {
        v.barY = barY;
        v.headY = headY;
        v.loadFactor = load;
    }

    std::string row(int y, int fromX, int toX) const {
        std::string text;
        for (int x = fromX; x <= toX; ++x) {
            text.push_back(colourLetter(pixel(x, y)));
        }
        return text;
    }
    std::string column(int x, int fromY, int toY) const {
        std::string text;
        for (int y = fromY; y <= toY; ++y) {
            text.push_back(colourLetter(pixel(x, y)));
        }
        return text;
    }
    int count(std::uint8_t colour) const {
        int n = 0;
        for (std::uint8_t p : display().pixels) {
            n += p == colour ? 1 : 0;
        }
        return n;
    }
};

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

TEST_F(FigureTest, RestingPoseAtOneHundredFiftyKg) {
    pose(120, 100, 0.15F);
    console.screen.setColour(15);
    drawRestingFigure(game);
    // The bar's row, x 104 to 176: the bar comes first, so the hands' rings, the arms' last
    // pixels and the legs show over it; the plate edges are blank.
    EXPECT_EQ(row(120, 104, 176), ".." + repeat('W', 16) + "RWWYWWRY" + repeat('W', 22) +
                                      "YWWYWWR" + repeat('W', 16) + "..");
    for (int y = 115; y <= 125; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(row(y, 105, 111).substr(0, 6), ".WWWWW");
        EXPECT_EQ(row(y, 169, 175).substr(1), "WWWWW.");
    }
    EXPECT_EQ(row(105, 129, 151), "." + repeat('Y', 21) + ".");  // the torso: one row
    EXPECT_EQ(row(126, 0, 301), repeat('W', 301) + ".");         // the floor
    EXPECT_EQ(count(12), 24);                                    // the head's ring
    EXPECT_EQ(column(140, 95, 105), ".L.......LY");
}

TEST_F(FigureTest, LiftingPoseOfTheWorkedExample) {
    pose(100, 80, 0.15F);
    console.screen.setColour(15);
    drawLiftingFigure(game);
    // The bar comes last: unbroken over the hands and the arm ends, between the plates.
    EXPECT_EQ(row(100, 104, 176), ".." + repeat('W', 69) + "..");
    for (int y = 95; y <= 105; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(row(y, 105, 111).substr(0, 6), ".WWWWW");
        EXPECT_EQ(row(y, 169, 175).substr(1), "WWWWW.");
    }
    // Head ring at rows 76 and 84 on its centre column, torso rows 85 to 105, the bar at 100.
    EXPECT_EQ(column(140, 74, 107), "..L.......L" + repeat('Y', 15) + "W" + repeat('Y', 5) + "..");
    EXPECT_EQ(row(85, 129, 151), "." + repeat('Y', 21) + ".");
    // The left arm, drawn after the hand, crosses its ring.
    EXPECT_EQ(row(98, 123, 127), ".RRY.");
    EXPECT_EQ(count(12), 24);
}

TEST_F(FigureTest, NearTheTopTheHandsRiseAboveTheHead) {
    pose(60, 75, 0.15F);
    console.screen.setColour(15);
    drawLiftingFigure(game);
    EXPECT_EQ(column(140, 69, 106), "..L.......L" + repeat('Y', 26) + ".");  // torso 80-105
    // The hand's ring around the bar at 60, the arm coming up from below.
    EXPECT_EQ(column(125, 56, 64), "..R.WYR..");
    EXPECT_EQ(column(108, 54, 66), "." + repeat('W', 11) + ".");  // plates 55 to 65
}

TEST_F(FigureTest, PlateEdgesAtTheLightestAndHeaviestWeights) {
    struct Case {
        float load;
        int leftEdge, rightEdge;
    };
    for (const Case& c : {Case{0.05F, 108, 172}, Case{2, 59, 221}}) {
        SCOPED_TRACE(c.load);
        console.screen.clearScreen();
        console.screen.setColour(15);
        console.drawing.fillBox(0, 110, 319, 130);  // the edges must blank what they cross
        pose(120, 100, c.load);
        drawRestingFigure(game);
        for (int y = 115; y <= 125; ++y) {
            SCOPED_TRACE(y);
            EXPECT_EQ(pixel(c.leftEdge, y), 0);
            EXPECT_EQ(pixel(c.rightEdge, y), 0);
            EXPECT_EQ(row(y, c.leftEdge + 1, 110), repeat('W', 110 - c.leftEdge));
            EXPECT_EQ(row(y, 170, c.rightEdge - 1), repeat('W', c.rightEdge - 170));
        }
    }
}

TEST_F(FigureTest, LoweringTheWeightLeavesNoPlateBehind) {
    console.screen.setColour(15);
    pose(120, 100, 2);
    drawRestingFigure(game);
    for (int step = 0; step < 195; ++step) {
        v.loadFactor = static_cast<float>(static_cast<double>(v.loadFactor) - 0.01F);
        drawRestingFigure(game);
    }
    ASSERT_NEAR(v.loadFactor, 0.05, 1e-5);
    for (int y = 115; y <= 125; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(row(y, 0, 108), repeat('.', 109));
        EXPECT_EQ(row(y, 172, 319), repeat('.', 148));
    }
}

// The legs' pixels: two lines of 21.
constexpr int kLegPixels = 42;

TEST_F(FigureTest, ErasersLeaveTheFloorAndTheLegs) {
    pose(120, 100, 0.15F);
    console.screen.setColour(15);
    drawRestingFigure(game);
    console.screen.setColour(0);
    eraseRestingFigure(game);
    console.screen.setColour(15);
    // The floor stays whole; the erased bar, torso and arms blank six pixels of the legs.
    EXPECT_EQ(row(126, 0, 301), repeat('W', 301) + ".");
    EXPECT_EQ(count(15), 301);
    EXPECT_EQ(count(14), kLegPixels - 6);
    EXPECT_EQ(count(0) + 301 + kLegPixels - 6, 320 * 200);

    // The first step erases at the new bar height and the resting head, where nothing was
    // drawn: two more leg pixels go, on row 110; the step's pose draws the legs whole again.
    v.barY = 110;
    eraseLiftingFigure(game);
    EXPECT_EQ(count(14), kLegPixels - 8);
    EXPECT_EQ(row(110, 0, 319), repeat('.', 320));
    v.headY = 90;
    drawLiftingFigure(game);
    for (int y = 106; y <= 125; ++y) {
        SCOPED_TRACE(y);
        if (y == 110) {
            continue;  // the bar, drawn last, covers them
        }
        EXPECT_NE(row(y, 128, 130).find('Y'), std::string::npos);
        EXPECT_NE(row(y, 150, 152).find('Y'), std::string::npos);
    }
    EXPECT_EQ(row(126, 0, 301), repeat('W', 301) + ".");
}

}  // namespace
}  // namespace game::testing
