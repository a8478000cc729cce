/*
 * Checks how controller buttons, triggers and the D-pad turn into key presses, including the
 * repeats of a held D-pad. Most tests are scripts: small helpers build timed steps, run() plays
 * them in order into a fresh set of controllers, and the typed characters and the next repeat time
 * are compared with a table. Time comes only from the steps, so nothing sleeps and the results do
 * not depend on the machine's speed. Steps must therefore be listed in time order.
 */
#include "platform/gamepads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::PadButton;
using Time = platform::Gamepads::Time;

// One thing that happens to the controllers at a moment (milliseconds from the start).
struct Step {
    // Move carries a position for buttons and triggers alike: 1 is fully down, 0 is up. Repeats
    // asks for the repeats due at that moment.
    enum Kind { Move, Repeats, Unplug } kind;
    int pad;
    PadButton button;
    float position;
    int ms;
    // Last and defaulted, so that the helpers that do not care about naming can leave it out.
    bool typingName = false;
};

Step press(PadButton button, int ms, int pad = 1) {
    return {Step::Move, pad, button, 1.0F, ms};
}
Step release(PadButton button, int ms, int pad = 1) {
    return {Step::Move, pad, button, 0.0F, ms};
}
Step pushTo(PadButton button, float position, int ms) {
    return {Step::Move, 1, button, position, ms};
}
Step repeatsAt(int ms) {
    // Pad, button and position are fillers here: run() reads only the time of a Repeats step.
    return {Step::Repeats, 0, PadButton::A, 0, ms};
}
Step unplug(int pad, int ms) {
    // Only the pad matters to run(); the time just shows where the step falls in the script.
    return {Step::Unplug, pad, PadButton::A, 0, ms};
}
Step pressWhileNaming(PadButton button, int ms) {
    return {Step::Move, 1, button, 1.0F, ms, true};
}

// The keys the steps give, as their characters, and when the next repeat falls due then.
struct Outcome {
    std::string keys;
    std::optional<Time> nextRepeat;
};

// Plays the steps into new controllers, so no button stays held from one case to the next. Keys
// from presses and from repeats go into one string in the order they came, which lets a case check
// their interleaving too.
Outcome run(const std::vector<Step>& steps) {
    platform::Gamepads pads;
    Outcome outcome;
    auto type = [&](platform::KeyEvent key) {
        // The key must be a plain character without a scan code, or the cast below would lose what
        // tells it apart.
        EXPECT_EQ(key.scan, 0);
        outcome.keys.push_back(static_cast<char>(key.code));
    };
    for (const Step& step : steps) {
        const Time now = std::chrono::milliseconds(step.ms);
        switch (step.kind) {
            case Step::Move:
                // A move that means no key, such as a release or an unused button, gives an empty
                // optional and adds nothing.
                if (const auto key =
                        pads.move(step.pad, step.button, step.position, now, step.typingName)) {
                    type(*key);
                }
                break;
            case Step::Repeats:
                for (const platform::KeyEvent key : pads.takeRepeats(now)) {
                    type(key);
                }
                break;
            case Step::Unplug:
                pads.unplug(step.pad);
                break;
        }
    }
    // Read after the last step, so it tells what is still held: nullopt means no repeat is
    // waiting.
    outcome.nextRepeat = pads.nextRepeat();
    return outcome;
}

TEST(Gamepads, ButtonsGiveTheGamesKeysAsTheyGoDown) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string keys;
        std::optional<Time> nextRepeat;
    };
    using enum PadButton;
    // The repeat cases follow from two delays, 400 ms to the first and 100 ms between the rest. Up
    // pressed at 0 and first asked at 1000 gives one key, and the next falls due at 1100, counted
    // from the late moment, so asking at 1050 gives nothing. With Up at 0 and Down at 50, the
    // repeats come at 400, 450 and 500; Up is then due at 600 and Down at 550, so the earlier,
    // 550, is reported.
    const Case cases[] = {
        {"every button that means a key",
         {press(A, 0), press(LeftShoulder, 1), press(LeftTrigger, 2), press(B, 3),
          press(RightShoulder, 4), press(RightTrigger, 5), press(Y, 6), press(X, 7),
          press(Start, 8), press(Back, 9)},
         "jjjkkkv  q",
         std::nullopt},
        {"buttons of no use to the game",
         {press(Guide, 0), press(LeftStick, 1), press(RightStick, 2), press(Left, 3),
          press(Right, 4)},
         "",
         std::nullopt},
        {"held, a button gives its key once; released and pressed, again",
         {press(A, 0), press(A, 50), repeatsAt(2000), release(A, 2100), press(A, 2200)},
         "jj",
         std::nullopt},
        {"a release gives nothing",
         {press(B, 0), release(B, 10), release(B, 20)},
         "k",
         std::nullopt},
        {"A and B in turn, the lift's rhythm",
         {press(A, 0), release(A, 40), press(B, 60), release(B, 100), press(A, 120), press(B, 130),
          release(A, 140), release(B, 150)},
         "jkjk",
         std::nullopt},
        {"Start ends a name being typed; the other buttons type their letters into it",
         {pressWhileNaming(Start, 0), pressWhileNaming(A, 1), pressWhileNaming(X, 2),
          pressWhileNaming(Back, 3), release(Start, 4), press(Start, 5)},
         "\rj q ",
         std::nullopt},
        {"a held D-pad repeats after 0.4 s, then ten a second",
         {press(Up, 0), repeatsAt(399), repeatsAt(400), repeatsAt(450), repeatsAt(500),
          repeatsAt(600)},
         "++++",
         700ms},
        {"the D-pad's repeat ends with its release",
         {press(Down, 0), repeatsAt(400), release(Down, 450), repeatsAt(500), repeatsAt(2000)},
         "--",
         std::nullopt},
        {"a wait that overslept gives one repeat, not a burst",
         {press(Up, 0), repeatsAt(1000), repeatsAt(1050), repeatsAt(1100)},
         "+++",
         1200ms},
        {"up and down held together repeat each on its own time",
         {press(Up, 0), press(Down, 50), repeatsAt(400), repeatsAt(450), repeatsAt(500)},
         "+-+-+",
         550ms},
        {"D-pad pressed afresh: its repeat starts over",
         {press(Up, 0), release(Up, 350), press(Up, 360), repeatsAt(700), repeatsAt(760)},
         "+++",
         860ms},
        {"several controllers: each one's buttons on their own, any plays",
         {press(A, 0, 1), press(A, 10, 2), press(B, 20, 2), release(A, 30, 1), press(A, 40, 1)},
         "jjkj",
         std::nullopt},
        {"an unplugged controller's held D-pad repeats no more, the other's does",
         {press(Up, 0, 1), press(Down, 100, 2), unplug(1, 200), repeatsAt(500)},
         "+--",
         600ms},
        {"a controller plugged in again starts with its buttons up",
         {press(A, 0, 1), unplug(1, 10), press(A, 20, 1)},
         "jj",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = run(c.steps);
        EXPECT_EQ(outcome.keys, c.keys);
        EXPECT_EQ(outcome.nextRepeat, c.nextRepeat);
    }
}

// A trigger is down once pushed past half way, and up again once let back under the slack: one
// trigger pushed to each position in turn, 10 ms apart.
TEST(Gamepads, TriggersGoDownPastHalfWayAndUpUnderTheSlack) {
    struct Case {
        const char* what;
        PadButton trigger;
        std::vector<float> positions;
        std::string keys;
    };
    using enum PadButton;
    // Two thresholds keep a trembling trigger from typing twice. After 0.52 the trigger is down,
    // and 0.48, 0.53 and 0.31 all stay at or above 0.3, so 0.6 is no new press and the result is
    // one "k". Dropping to 0.29 releases it, and the following 0.9 counts again.
    const Case cases[] = {
        {"a trigger is down only past half way", LeftTrigger, {0.2F, 0.5F, 0.51F}, "j"},
        {"a trigger at exactly half way is not down yet", LeftTrigger, {0.5F, 0.0F}, ""},
        {"a trigger let back to exactly the slack is still down",
         RightTrigger,
         {0.9F, 0.3F, 0.9F},
         "k"},
        {"a trigger resting near half way presses once",
         RightTrigger,
         {0.52F, 0.48F, 0.53F, 0.31F, 0.6F},
         "k"},
        {"a trigger let back under the slack presses again",
         RightTrigger,
         {0.9F, 0.29F, 0.9F, 0.0F, 1.0F},
         "kkk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Step> steps;
        for (const float position : c.positions) {
            // The size before the push gives the times 0, 10, 20 and so on.
            steps.push_back(pushTo(c.trigger, position, static_cast<int>(steps.size()) * 10));
        }
        const Outcome outcome = run(steps);
        EXPECT_EQ(outcome.keys, c.keys);
        EXPECT_EQ(outcome.nextRepeat, std::nullopt);
    }
}

TEST(Gamepads, UsedOnceAButtonGaveAKey) {
    platform::Gamepads pads;
    pads.move(1, PadButton::Guide, 1.0F, 0ms, false);
    // Short of half way, the trigger gives no key, so neither this nor the Guide button may count
    // as use.
    pads.move(1, PadButton::LeftTrigger, 0.4F, 0ms, false);
    EXPECT_FALSE(pads.used());
    pads.move(1, PadButton::LeftTrigger, 0.6F, 0ms, false);
    EXPECT_TRUE(pads.used());
    // Buttons of no use to the game, pressed afterwards, leave it used.
    pads.move(1, PadButton::Guide, 0.0F, 5ms, false);
    for (const PadButton unused : {PadButton::Guide, PadButton::LeftStick, PadButton::Left}) {
        pads.move(1, unused, 1.0F, 10ms, false);
        EXPECT_TRUE(pads.used());
    }
    // Use is remembered for the whole object, not for the controller that gave the key.
    pads.unplug(1);
    EXPECT_TRUE(pads.used());
}

}  // namespace
