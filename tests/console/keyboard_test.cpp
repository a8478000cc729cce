#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace console::testing {
namespace {

using namespace std::chrono_literals;

// The keyboard on the screen fixture's quiet simulated PC.
class KeyboardTest : public ScreenTest {};

TEST_F(KeyboardTest, ReadKeyGivesNothingWhileNothingIsTyped) {
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(keyboard.readKey(), "");
    }
}

TEST_F(KeyboardTest, ReadKeyGivesEachKeyOnceInTheOrderTyped) {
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

TEST_F(KeyboardTest, KeysTypedAheadBeyondTheBufferAreNotLost) {
    std::string typed;
    for (std::size_t i = 0; i < platform::kTypeAheadLimit + 100; ++i) {
        typed.push_back(static_cast<char>('a' + i % 26));
    }
    type(typed);
    std::string read;
    for (std::string key = keyboard.readKey(); !key.empty(); key = keyboard.readKey()) {
        read += key;
    }
    EXPECT_EQ(read, typed);
}

// Polls until a key comes; the number of empty polls it took.
template <typename Pass>
int emptyPollsUntilAKey(console::Keyboard& keyboard, Pass pass) {
    int emptyPolls = 0;
    for (;;) {
        pass();
        if (!keyboard.readKey().empty()) {
            return emptyPolls;
        }
        ++emptyPolls;
        if (emptyPolls == 100000) {
            ADD_FAILURE() << "the poll loop does not let time pass";
            return emptyPolls;
        }
    }
}

TEST_F(KeyboardTest, AnEmptyPollSleepsAsLongAsNothingOnTheScreenCanChange) {
    screen.setScreenMode(7);
    screen.printText("A");

    // Nothing drawn between polls, or the same drawn again: a poll sleeps until the key
    // comes.
    type("k", 2500ms);
    EXPECT_LE(emptyPollsUntilAKey(keyboard, [] {}), 3);
    EXPECT_LT(pc.elapsed() - 2500ms, 10us);  // taken as it came
    type("k", pc.elapsed() + 2500ms);
    EXPECT_LE(emptyPollsUntilAKey(keyboard,
                                  [&] {
                                      screen.locate(1, 1);
                                      screen.printText("A");
                                  }),
              4);

    // Something new on the screen at every pass: each poll sleeps 5 ms.
    const Nanoseconds start = pc.elapsed();
    type("k", start + 1s);
    int row = 0;
    const int drawingPolls = emptyPollsUntilAKey(keyboard, [&] {
        screen.locate(row % 25 + 1, 1);
        screen.printText(std::string(1, static_cast<char>('a' + row++ % 26)));
    });
    EXPECT_GE(drawingPolls, 150);
    EXPECT_LE(drawingPolls, 200);
}

// A simulated PC that counts the key waits.
class CountingPc : public SimulatedPc {
  public:
    explicit CountingPc(platform::FileSystem& files) : SimulatedPc(quietOptions(), files) {
        setEndWhenIdle(false);
    }
    void waitForKey(std::optional<std::chrono::microseconds> limit) override {
        ++waits;
        SimulatedPc::waitForKey(limit);
    }
    int waits = 0;
};

TEST(KeyboardWait, OnAStillScreenOneWaitLastsUntilTheKeyHoweverFarOff) {
    // Both the poll of a loop that has nothing new to draw and the name entry's wait.
    const struct {
        const char* what;
        std::function<std::string(Keyboard&)> take;
    } cases[] = {
        {"readKey", [](Keyboard& keyboard) { return std::string(keyboard.readKey()); }},
        {"nextKey",
         [](Keyboard& keyboard) {
             return std::string(1, static_cast<char>(keyboard.nextKey().code));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemoryFileSystem noFiles;
        CountingPc pc(noFiles);
        Keyboard keyboard(pc);
        const platform::DisplayMemory still;
        keyboard.watchScreen(still);
        pc.queueKey(10h, platform::KeyEvent{'k', 0});
        EXPECT_EQ(c.take(keyboard), "k");
        EXPECT_EQ(pc.waits, 1);
        EXPECT_EQ(pc.elapsed(), 10h);
    }
}

TEST_F(KeyboardTest, APollAfterAClockReadingNeverSleeps) {
    screen.setScreenMode(7);
    type("k", 1s);
    for (int poll = 0; poll < 3; ++poll) {
        const auto before = pc.elapsed();
        keyboard.noteClockRead();
        EXPECT_EQ(keyboard.readKey(), "");
        EXPECT_LT(pc.elapsed() - before, 1ms);
    }
    // Ordinary polls wait for it: briefly after the mode switch, then until it comes.
    EXPECT_LE(emptyPollsUntilAKey(keyboard, [] {}), 2);
    EXPECT_GE(pc.elapsed(), 1s);
}

TEST_F(KeyboardTest, NextKeyWaitsForTheNextKeyAndTakesTypedAheadOnesFirst) {
    type("a");
    typeExtended(72, 2s);  // up arrow
    EXPECT_EQ(keyboard.nextKey(), (platform::KeyEvent{'a', 0}));
    EXPECT_LT(pc.elapsed(), 1s);
    EXPECT_EQ(keyboard.nextKey(), (platform::KeyEvent{0, 72}));
    EXPECT_GE(pc.elapsed(), 2s);
    // With nothing left to happen the run ends as if the window were closed.
    pc.setEndWhenIdle(true);
    EXPECT_THROW(keyboard.nextKey(), platform::CloseRequested);
}

}  // namespace
}  // namespace console::testing
