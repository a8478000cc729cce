#include "game/play_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"

namespace game::testing {
namespace {

using console::testing::rowText;

class PlayScreenTest : public GameTest {
  protected:
    PlayScreenTest() {
        enterGraphics();
        v.bodyColour = 14;
        v.recordKg = 100;
        v.recordHolder = "Matti";
        v.playerName = "Matti";
        playEntry(game);
    }

    void setWeight(float kg, float load) {
        v.weightKg = kg;
        v.loadFactor = load;
    }

    // One pass of the play screen's loop with `keyPressed` read from the keyboard.
    GameState pass(char pressed) {
        press(std::string(1, pressed));
        return playLoopPass(game);
    }
};

TEST_F(PlayScreenTest, StepsAnOddRecordWeightByTenUntilTheUpperBound) {
    setWeight(125, 0.125F);
    for (int step = 1; step <= 187; ++step) {
        pass('+');
        ASSERT_EQ(v.weightKg, 125 + 10 * step) << "step " << step;
    }
    ASSERT_LT(v.loadFactor, 2);
    pass('+');  // 2005: the bound sets 2000
    EXPECT_EQ(v.weightKg, 2000);
    EXPECT_EQ(v.loadFactor, 2);
    pass('-');
    EXPECT_EQ(v.weightKg, 1990);  // on multiples of 10 from here
}

// The two Numbers drift apart, so the bound that tests loadFactor applies one step late; the
// weight shown still never leaves 50 to 2000.
TEST_F(PlayScreenTest, BoundsApplyOneStepLateWithTheDrift) {
    struct Case {
        const char* name;
        float startKg, startLoad;
        char key;
        float boundKg, boundLoad;
    };
    const Case cases[] = {
        {"down from 2000", 2000, 2, '-', 50, 0.05F},
        {"up from 50", 50, 0.05F, '+', 2000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWeight(c.startKg, c.startLoad);
        for (int step = 1; step <= 195; ++step) {
            pass(c.key);
            ASSERT_GE(v.weightKg, 50);
            ASSERT_LE(v.weightKg, 2000);
        }
        EXPECT_EQ(v.weightKg, c.boundKg);
        EXPECT_NE(v.loadFactor, c.boundLoad);  // a hair inside: no bound applied yet
        EXPECT_NEAR(v.loadFactor, c.boundLoad, 2e-6);
        pass(c.key);  // 40 or 2010: the bound sets its values back
        EXPECT_EQ(v.weightKg, c.boundKg);
        EXPECT_EQ(v.loadFactor, c.boundLoad);
    }
}

TEST_F(PlayScreenTest, OnlyLowerCaseKeysAct) {
    setWeight(120, 0.12F);
    for (char pressed : std::string("JKVQ=x ")) {
        SCOPED_TRACE(std::string(1, pressed));
        EXPECT_EQ(pass(pressed), GameState::PlayLoop);
        EXPECT_EQ(v.weightKg, 120);
        EXPECT_EQ(v.playerName, "Matti");
    }
    EXPECT_EQ(pass('q'), GameState::Title);
}

TEST_F(PlayScreenTest, LiftKeysSetTheDeadlineFiveSecondsOn) {
    for (char pressed : {'j', 'k'}) {
        SCOPED_TRACE(std::string(1, pressed));
        EXPECT_EQ(pass(pressed), GameState::Attempt);
        const double now = console.clock.read();
        EXPECT_EQ(v.liftDeadline, static_cast<float>(now + 5));
        EXPECT_EQ(v.keyPressed, std::string(1, pressed));
    }
}

TEST_F(PlayScreenTest, StatusLinesShowWeightNameAndRecord) {
    setWeight(120, 0.12F);
    pass('x');
    EXPECT_EQ(rowText(display(), 18), "PAINO: 120 KG      ME: 100 KG");
    EXPECT_EQ(rowText(display(), 19), "                   Matti");
    EXPECT_EQ(rowText(display(), 20), "Matti");
    EXPECT_EQ(rowText(display(), 22), "<V>aihda nimi");
    setWeight(2000, 2);
    pass('x');
    setWeight(50, 0.05F);
    pass('x');
    // The spaces after "KG" blank what the longer weight text left.
    EXPECT_EQ(rowText(display(), 18), "PAINO: 50 KG       ME: 100 KG");
}

TEST_F(PlayScreenTest, NameEntryTakesTheTypedNameAndClearsTheScreen) {
    press("v");
    press("Zed\r");
    EXPECT_EQ(playLoopPass(game), GameState::PlayLoop);
    EXPECT_EQ(v.playerName, "Zed");
    EXPECT_EQ(rowText(display(), 18), "");  // cleared; only the figure is drawn again
    EXPECT_EQ(display().pixel(0, 126), 15);
    pass('x');
    EXPECT_EQ(rowText(display(), 20), "Zed");

    press("v\r");  // Enter alone: an empty name
    playLoopPass(game);
    EXPECT_EQ(v.playerName, "");
}

}  // namespace
}  // namespace game::testing
