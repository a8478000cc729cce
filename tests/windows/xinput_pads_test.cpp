/*
 * Drives XInputPads from a made-up source instead of real controllers, so a test decides what a
 * slot holds and when. A test fills a slot, calls rescan to have it noticed, then calls look with
 * a later time and compares the keys with what padKey gives for the same button. The order
 * matters: look does not see a slot filled since the last rescan, and a button already down at the
 * rescan gives no key. Time moves only by the values passed in, so the tests never sleep.
 */
#include "platform/windows/xinput_pads.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <xinput.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using platform::KeyEvent;
using platform::PadButton;
using platform::padKey;
using platform::windows::XInputPads;
using platform::windows::XInputState;
using Time = XInputPads::Time;
using Keys = std::vector<KeyEvent>;

// Four stand-in slots, and how often each was asked.
struct StandIn {
    // An empty optional means no controller in that slot; a default XInputState means one with
    // nothing pressed.
    std::array<std::optional<XInputState>, 4> slots;
    std::array<int, 4> asked{};
    platform::windows::XInputSource source() {
        // Captures this, so the StandIn must outlive the pads and stay where it is. In return, a
        // change to slots shows at the next call. A slot outside 0 to 3 makes at() throw.
        return [this](int slot) {
            ++asked.at(static_cast<std::size_t>(slot));
            return slots.at(static_cast<std::size_t>(slot));
        };
    }
};

// Puts padKey's answer in the form look returns. A button without a key in the given mode becomes
// an empty list, so look is then expected to give nothing.
Keys keysOf(std::optional<KeyEvent> key) {
    return key ? Keys{*key} : Keys{};
}

TEST(XInputPads, EveryButtonAndTriggerGivesTheKeyOfTheOneTable) {
    const struct {
        std::uint16_t bit;
        PadButton button;
    } buttons[] = {
        {XINPUT_GAMEPAD_A, PadButton::A},
        {XINPUT_GAMEPAD_B, PadButton::B},
        {XINPUT_GAMEPAD_X, PadButton::X},
        {XINPUT_GAMEPAD_Y, PadButton::Y},
        {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
        {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
        {XINPUT_GAMEPAD_BACK, PadButton::Back},
        {XINPUT_GAMEPAD_START, PadButton::Start},
        {XINPUT_GAMEPAD_LEFT_THUMB, PadButton::LeftStick},
        {XINPUT_GAMEPAD_RIGHT_THUMB, PadButton::RightStick},
        {XINPUT_GAMEPAD_DPAD_UP, PadButton::Up},
        {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::Down},
        {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::Left},
        {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::Right},
    };
    StandIn standIn;
    // Present with nothing pressed before the scan, so that the first button below counts as a new
    // press.
    standIn.slots[2] = XInputState{};
    XInputPads pads(standIn.source());
    pads.rescan(Time{0}, false);
    Time now{0};
    for (const auto& c : buttons) {
        for (const bool typingName : {false, true}) {
            SCOPED_TRACE(c.bit);
            standIn.slots[2] = XInputState{c.bit, 0, 0};
            now += Time{1000};
            EXPECT_EQ(pads.look(now, typingName), keysOf(padKey(c.button, typingName)));
            // Let go between presses: the next round must be a fresh press, and the release itself
            // gives no key.
            standIn.slots[2] = XInputState{};
            now += Time{1000};
            EXPECT_EQ(pads.look(now, typingName), Keys{});
        }
    }
    // A trigger is down past half way (128 of 255), not at 127.
    const struct {
        XInputState state;
        PadButton button;
    } triggers[] = {{{0, 128, 0}, PadButton::LeftTrigger}, {{0, 0, 128}, PadButton::RightTrigger}};
    for (const auto& c : triggers) {
        XInputState almost = c.state;
        // Lowers only the trigger under test: {0, 128, 0} becomes {0, 127, 0}, and the other stays
        // at 0.
        almost.leftTrigger = almost.leftTrigger == 0 ? 0 : 127;
        almost.rightTrigger = almost.rightTrigger == 0 ? 0 : 127;
        standIn.slots[2] = almost;
        EXPECT_EQ(pads.look(now += Time{1000}, false), Keys{});
        standIn.slots[2] = c.state;
        EXPECT_EQ(pads.look(now += Time{1000}, false), keysOf(padKey(c.button, false)));
        standIn.slots[2] = XInputState{};
        EXPECT_EQ(pads.look(now += Time{1000}, false), Keys{});
    }
    EXPECT_TRUE(pads.used());
}

TEST(XInputPads, OnlyAConnectedControllerIsLookedAtAndOneUnpluggedGivesNoMore) {
    StandIn standIn;
    XInputPads pads(standIn.source());
    pads.rescan(Time{0}, false);
    EXPECT_FALSE(pads.connected());
    EXPECT_EQ(pads.look(Time{1000}, false), Keys{});
    // The look at 1000 added nothing, as no slot was connected.
    EXPECT_EQ(standIn.asked, (std::array<int, 4>{1, 1, 1, 1}));  // the scan alone
    // Plugged in with A held: no press until it is pushed again.
    standIn.slots[1] = XInputState{XINPUT_GAMEPAD_A, 0, 0};
    EXPECT_EQ(pads.look(Time{2000}, false), Keys{});  // not scanned yet: not seen
    pads.rescan(Time{3000}, false);
    EXPECT_TRUE(pads.connected());
    EXPECT_EQ(pads.look(Time{4000}, false), Keys{});
    // Slot 1 was asked by two scans and one look, the others by the two scans.
    EXPECT_EQ(standIn.asked, (std::array<int, 4>{2, 3, 2, 2}));  // a look asks slot 1 alone
    // A held D-pad repeats until the controller goes.
    standIn.slots[1] = XInputState{XINPUT_GAMEPAD_DPAD_UP, 0, 0};
    EXPECT_EQ(pads.look(Time{5000}, false), keysOf(padKey(PadButton::Up, false)));
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(pads.nextRepeat().has_value());
    const Time due = *pads.nextRepeat();
    // A look at exactly the due time already gives the repeat.
    EXPECT_EQ(pads.look(due, false), keysOf(padKey(PadButton::Up, false)));
    standIn.slots[1].reset();
    // The look finds the slot empty by itself: connected() turns false and the repeat is dropped
    // without another rescan.
    EXPECT_EQ(pads.look(due + Time{1000}, false), Keys{});
    EXPECT_FALSE(pads.connected());
    EXPECT_EQ(pads.nextRepeat(), std::nullopt);
    // Long after a further repeat could have come due, still no key.
    EXPECT_EQ(pads.look(due + Time{500'000}, false), Keys{});
}

TEST(XInputPads, WithoutXInputNoControllerIsEverThere) {
    // No source at all, unlike a source whose slots are empty: rescan and look must still be
    // callable and find nothing.
    XInputPads pads(std::nullopt);
    pads.rescan(Time{0}, false);
    EXPECT_FALSE(pads.connected());
    EXPECT_EQ(pads.look(Time{1000}, false), Keys{});
}

}  // namespace
