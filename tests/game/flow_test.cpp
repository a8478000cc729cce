/*
 * Runs the whole program on the simulated PC and checks the screen, exit status, elapsed time and
 * record file. Each test first queues its keys and screen copies at set times on the simulated
 * clock, then runs the game, so nothing can be added once it has started. The gaps between times
 * let the game reach the screen the next keys are meant for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "game_fixture.h"

namespace game::testing {
namespace {

using console::testing::rowText;
using namespace std::chrono_literals;

class FlowTest : public ProgramRunTest {
  protected:
    // The screen as it is at `at`.
    void snapshotAt(Nanoseconds at) {
        // Copies the display, since the run goes on changing it; if the program ends before `at`,
        // `shown` stays empty and the test's ASSERT_TRUE fails.
        pc.scheduleAction(at, [this] { shown = *pc.display(); });
    }
    std::optional<platform::DisplayMemory> shown;
};

TEST_F(FlowTest, QOnTheTitleEndsTheProgram) {
    snapshotAt(500ms);
    typeAt(1s, "q");
    EXPECT_EQ(runGame(), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(rowText(*shown, 2), "         VARSTAPUNTO V1.0");
    EXPECT_EQ(pc.display()->mode, platform::VideoMode::Startup);
    // Ending within 100 ms of the key at 1 s shows that "q" itself ended the run.
    EXPECT_LT(pc.elapsed(), 1100ms);
}

TEST_F(FlowTest, AnyOtherKeyOnTheTitleStartsThePlayScreen) {
    struct Case {
        const char* name;
        platform::KeyEvent pressed;
    };
    // Upper-case "Q" is listed because it must start the game, not quit; F1 comes as character 0
    // with a scan code.
    const Case cases[] = {
        {"Q", key('Q')},
        {"space", key(' ')},
        {"j", key('j')},
        {"F1", platform::KeyEvent{0, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedPc machine(quietOptions(), *files);
        std::optional<platform::DisplayMemory> play;
        machine.queueKey(1s, c.pressed);
        machine.scheduleAction(2s, [&] { play = *machine.display(); });
        machine.queueKey(3s, key('q'));  // back to the title
        machine.queueKey(3s, key('q'));  // read by the title's first poll
        EXPECT_EQ(console::runProgram(machine, game::run), 0);
        ASSERT_TRUE(play);
        EXPECT_EQ(rowText(*play, 18), "PAINO: 100 KG      ME: 100 KG");
        EXPECT_LT(machine.elapsed(), 3100ms);
    }
}

TEST_F(FlowTest, ChoicesSurviveAVisitToTheTitle) {
    typeAt(1s, "x");
    // Two steps of 10 kg take the weight from 100 to 120, then "v" opens the name entry that the
    // next line answers.
    typeAt(2s, "++v");
    typeAt(3s, "Zed\r");
    typeAt(4s, "q");
    typeAt(5s, "x");
    snapshotAt(6s);
    typeAt(7s, "q");
    typeAt(8s, "q");
    EXPECT_EQ(runGame(), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(rowText(*shown, 18), "PAINO: 120 KG      ME: 100 KG");
    EXPECT_EQ(rowText(*shown, 19), "                   Matti");
    EXPECT_EQ(rowText(*shown, 20), "Zed");
}

// A lift won above the record: the result, the save, and the new record on the play screen.
TEST_F(FlowTest, NewRecordIsSavedAndShown) {
    std::optional<platform::DisplayMemory> result;
    // "x" leaves the title and "+" raises the weight to 110, since a lift at the record's own 100
    // kg would not be saved.
    typeAt(1s, "x+");
    typeAt(2s, "k");  // starts the lift, counts for nothing
    std::string pushes;
    for (int i = 0; i < 40; ++i) {
        pushes += i % 2 == 0 ? "k" : "j";  // typed ahead: each step reads one
    }
    typeAt(2100ms, pushes);
    pc.scheduleAction(5s, [&] { result = *pc.display(); });
    typeAt(6s, " ");
    snapshotAt(7s);
    EXPECT_EQ(runGame(), 0);  // the script's end closes the window
    ASSERT_TRUE(result);
    EXPECT_EQ(rowText(*result, 1), "ONNISTUIT!!!");
    EXPECT_EQ(rowText(*result, 3), "UUSI MAAILMAN ENN\x8eTYS!");
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "110,\"Matti\",17278\r\n");
    ASSERT_TRUE(shown);
    EXPECT_EQ(rowText(*shown, 1), "");
    EXPECT_EQ(rowText(*shown, 18), "PAINO: 110 KG      ME: 110 KG");
}

}  // namespace
}  // namespace game::testing
