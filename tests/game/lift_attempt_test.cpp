#include "game/lift_attempt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "console/run_time_error.h"
#include "game/result.h"
#include "game/stops.h"
#include "game_fixture.h"
#include "support/lift_runs.h"

namespace game::testing {
namespace {

using console::testing::rowText;
using namespace std::chrono_literals;

// The key typed just before each step of an attempt (steps from 1), '\0' for none.
using KeyPlan = std::function<char(int)>;

const KeyPlan kNoKey = [](int) { return '\0'; };
const KeyPlan kFromK = [](int step) { return step % 2 == 1 ? 'k' : 'j'; };
const KeyPlan kFromJ = [](int step) { return step % 2 == 1 ? 'j' : 'k'; };
const KeyPlan kOnlyK = [](int) { return 'k'; };

struct Outcome {
    int steps = 0;
    GameState next = GameState::Attempt;
};

class LiftAttemptTest : public GameTest {
  protected:
    explicit LiftAttemptTest(SimulatedPc::Options options = quietOptions())
        : GameTest(std::move(options)) {
        enterGraphics();
        v.bodyColour = 14;
        v.recordKg = 100;
        v.recordHolder = "Matti";
        v.playerName = "Zed";
    }

    // As the play screen hands over an attempt: the lifter at rest, the deadline 5 s on.
    void prepare(float load) {
        v.loadFactor = load;
        v.weightKg = load * 1000;
        v.barY = 120;
        v.headY = 100;
        v.liftDeadline = static_cast<float>(console.clock.read() + 5);
        console.screen.setColour(15);
    }

    Outcome runAttempt(const KeyPlan& plan, int limit = 1000) {
        startAttempt(game);
        for (int step = 1; step <= limit; ++step) {
            if (const char pressed = plan(step)) {
                pc.queueKey(pc.elapsed(), key(pressed));
            }
            if (const std::optional<GameState> next = attemptStep(game)) {
                return {step, *next};
            }
        }
        return {limit + 1, GameState::Attempt};
    }
};

TEST_F(LiftAttemptTest, EachRunEndsOnItsStepWithItsMessage) {
    for (const testing_support::LiftRun& run : testing_support::liftRuns()) {
        SCOPED_TRACE(run.name);
        v.expectJ = 0;
        v.extraSink = 0;
        v.liftSucceeded = 0;
        prepare(static_cast<float>(run.weightKg) / 1000);
        const Outcome outcome =
            runAttempt([&run](int step) { return testing_support::pushOf(run, step); });
        EXPECT_EQ(outcome.steps, run.steps);
        EXPECT_EQ(outcome.next, GameState::Result);
        EXPECT_EQ(v.liftSucceeded, run.won ? 1 : 0);
        EXPECT_EQ(run.won ? v.barY < 57 : v.barY > 120, true) << v.barY;
        EXPECT_EQ(v.headY, std::max(v.barY - 20, 75.0F));
        // The last pose stays: its bar across x 110 to 170, drawn last.
        const int barRow = static_cast<int>(std::nearbyint(v.barY));
        EXPECT_EQ(barRow, run.barRow) << v.barY;
        for (int x = 110; x <= 170; ++x) {
            ASSERT_EQ(pixel(x, barRow), 15) << x;
        }
        EXPECT_EQ(result(game), GameState::WaitForSpace);
        EXPECT_EQ(rowText(display(), 1), run.won ? "ONNISTUIT!!!" : "EP\x8eONNISTUIT!!!");
        console.screen.clearScreen();
    }
}

TEST_F(LiftAttemptTest, BarHeightsOfTheWorkedRuns) {
    prepare(0.05F);
    runAttempt(kNoKey);
    EXPECT_NEAR(v.barY, 120.112, 0.001);
    v.expectJ = 0;
    v.extraSink = 0;
    prepare(0.05F);
    runAttempt(kFromK);
    EXPECT_NEAR(v.barY, 56.156, 0.001);
}

TEST_F(LiftAttemptTest, TheTurnCarriesOverToTheNextAttempt) {
    prepare(0.05F);
    EXPECT_EQ(runAttempt(kOnlyK).steps, 88);
    EXPECT_EQ(v.expectJ, 1);  // the one counted "k" left "j" to come
    press(" ");
    waitForSpace(game);  // sets extraSink back
    prepare(0.05F);
    EXPECT_EQ(runAttempt(kFromJ).steps, 28);  // now "j" counts first
}

TEST_F(LiftAttemptTest, TickPhaseCarriesOverToTheNextAttempt) {
    struct Case {
        const char* name;
        const KeyPlan& plan;
        int steps;
        float tickPhaseLeft;
        std::uint32_t ticksOfFirstStep;
    };
    const Case cases[] = {
        {"ends on an odd step: the next first step is paced", kNoKey, 79, 1, 1},
        {"ends on an even step: the next first step runs at once", kFromK, 28, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.expectJ = 0;
        v.tickPhase = 0;
        prepare(0.05F);
        ASSERT_EQ(runAttempt(c.plan).steps, c.steps);
        EXPECT_EQ(v.tickPhase, c.tickPhaseLeft);
        pc.queueKey(pc.elapsed(), key(' '));
        waitForSpace(game);
        prepare(0.05F);
        console.clock.waitForNextTick();  // the next attempt starts early in a tick
        startAttempt(game);
        const std::uint32_t before = pc.tickCount();
        attemptStep(game);
        EXPECT_EQ(pc.tickCount() - before, c.ticksOfFirstStep);
    }
}

TEST_F(LiftAttemptTest, WaitForSpaceDropsOtherKeys) {
    v.liftSucceeded = 1;
    v.extraSink = 0.5F;
    press("ajK q");
    EXPECT_EQ(waitForSpace(game), GameState::PlayEntry);
    EXPECT_EQ(v.liftSucceeded, 0);
    EXPECT_EQ(v.extraSink, 0);
    EXPECT_EQ(console.keyboard.readKey(), "q");  // the keys after the space stay
}

TEST_F(LiftAttemptTest, ResultStoresOnlyAHeavierSuccessfulLift) {
    struct Case {
        const char* name;
        float weight;
        float succeeded;
        bool newRecord;
    };
    const Case cases[] = {
        {"heavier and won", 110, 1, true},
        {"the record weight", 100, 1, false},
        {"heavier and lost", 110, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory::write("paino.enk", kDefaultRecord);
        v.recordKg = 100;
        v.weightKg = c.weight;
        v.liftSucceeded = c.succeeded;
        console.screen.clearScreen();
        result(game);
        EXPECT_EQ(rowText(display(), 3), c.newRecord ? "UUSI MAAILMAN ENN\x8eTYS!" : "");
        EXPECT_EQ(v.recordKg, c.newRecord ? c.weight : 100);
        EXPECT_EQ(ScratchDirectory::read("paino.enk") != kDefaultRecord, c.newRecord);
    }
}

// A machine whose every console operation takes longer than a tick.
class SlowMachineTest : public LiftAttemptTest {
  protected:
    SlowMachineTest() : LiftAttemptTest(quietOptions(std::chrono::hours(12), 60ms)) {}
};

TEST_F(SlowMachineTest, FirstPacedStepStopsTheAttempt) {
    prepare(0.05F);
    const Outcome outcome = runAttempt(kFromK);
    EXPECT_EQ(outcome.steps, 2);
    EXPECT_EQ(outcome.next, GameState::TooSlowStop);
}

TEST_F(SlowMachineTest, TooSlowStopRepeatsItsMessageUntilTheSpaceBar) {
    std::optional<platform::DisplayMemory> shown;
    const Nanoseconds now = pc.elapsed();
    pc.queueKey(now, key('a'));
    pc.scheduleAction(now + 10s, [&] { shown = display(); });
    pc.queueKey(now + 11s, key(' '));
    try {
        tooSlowStop(game);
    } catch (const console::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->mode, platform::VideoMode::Text);
    EXPECT_EQ(shown->textColumns, 40);  // chosen from the graphics screen
    for (int row = 1; row <= 23; ++row) {
        EXPECT_EQ(rowText(*shown, row), "Koneesi on liian hidas! SORI!!!") << row;
        EXPECT_EQ(shown->cell(row - 1, 0).foreground, 7);
    }
    EXPECT_EQ(rowText(*shown, 25), "");  // row 25 never scrolls
}

// The same late run started at noon and one second before midnight, when the clock restarts
// at 0 during the attempt: the tick wait ends and the deadline set before midnight passes.
class ClockRestartTest : public LiftAttemptTest, public ::testing::WithParamInterface<Nanoseconds> {
  protected:
    ClockRestartTest() : LiftAttemptTest(quietOptions(GetParam())) {
        // A wait that never ends fails the test instead of hanging it.
        pc.scheduleAction(pc.elapsed() + 60s, [] { throw platform::CloseRequested{}; });
    }
};

TEST_P(ClockRestartTest, LateRunEndsAsOnAnyOtherTime) {
    prepare(2);
    // Alternating keys hold the bar at 2 t (101 steps without the deadline); a deadline 1.5 s
    // on adds its extra fatigue.
    v.liftDeadline = static_cast<float>(console.clock.read() + 1.5);
    const Outcome outcome = runAttempt(kFromK);
    EXPECT_EQ(outcome.next, GameState::Result);
    EXPECT_EQ(outcome.steps, 67);
    if (GetParam() > 12h) {
        EXPECT_LT(console.clock.read(), 10);  // the attempt did cross midnight
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartTimes, ClockRestartTest,
    ::testing::Values(Nanoseconds(11h + 59min + 59s), Nanoseconds(23h + 59min + 59s)),
    [](const auto& instance) {
        // The time of day as at_HH_MM_SS.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(instance.param).count();
        char name[40];  // room for three ints of any value: -O2 warns of a possible truncation
        std::snprintf(name, sizeof name, "at_%02d_%02d_%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        return std::string(name);
    });

}  // namespace
}  // namespace game::testing
