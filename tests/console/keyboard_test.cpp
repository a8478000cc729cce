#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace console::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(ScreenTest, ReadKeyGivesNothingWhileNothingIsTyped) {
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(keyboard.readKey(), "");
    }
}

TEST_F(ScreenTest, ReadKeyGivesEachKeyOnceInTheOrderTyped) {
    type("qQ ");
    typeExtended(75);  // left arrow
    typeExtended(59);  // F1
    type("\x84\xFF");
    const std::vector<std::string> expected = {
        "q", "Q", " ", std::string("\0K", 2), std::string("\0;", 2), "\x84", "\xFF", "", ""};
    for (const auto& key : expected) {
        EXPECT_EQ(keyboard.readKey(), key);
    }
}

TEST_F(ScreenTest, KeysTypedAheadBeyondTheBufferAreNotLost) {
    std::string typed;
    for (int i = 0; i < 1100; ++i) {
        typed.push_back(static_cast<char>('a' + i % 26));
    }
    type(typed);
    std::string read;
    for (std::string key = keyboard.readKey(); !key.empty(); key = keyboard.readKey()) {
        read += key;
    }
    EXPECT_EQ(read, typed);
}

TEST_F(ScreenTest, AnIdlePollSleepsBrieflyUnlessTheClockWasRead) {
    type("k", 1s);
    int emptyPolls = 0;
    while (keyboard.readKey().empty()) {
        ++emptyPolls;
        ASSERT_LT(emptyPolls, 1000) << "the poll loop does not let time pass";
    }
    EXPECT_GE(pc.elapsed(), 1s);
    EXPECT_GE(emptyPolls, 150);  // about 5 ms a poll

    // A loop that paces itself on the clock polls without sleeping.
    auto before = pc.elapsed();
    keyboard.noteClockRead();
    EXPECT_EQ(keyboard.readKey(), "");
    EXPECT_LT(pc.elapsed() - before, 1ms);
    before = pc.elapsed();
    EXPECT_EQ(keyboard.readKey(), "");
    EXPECT_GE(pc.elapsed() - before, 5ms);
}

TEST_F(ScreenTest, WaitKeyWaitsForTheNextKeyAndTakesTypedAheadOnesFirst) {
    type("a");
    typeExtended(72, 2s);  // up arrow
    EXPECT_EQ(keyboard.waitKey(), (platform::KeyEvent{'a', 0}));
    EXPECT_LT(pc.elapsed(), 1s);
    EXPECT_EQ(keyboard.waitKey(), (platform::KeyEvent{0, 72}));
    EXPECT_GE(pc.elapsed(), 2s);
    // With nothing left to happen the run ends as if the window were closed.
    pc.setEndWhenIdle(true);
    EXPECT_THROW(keyboard.waitKey(), platform::CloseRequested);
}

}  // namespace
}  // namespace console::testing
