// A replay watched on another machine's screen, in real time: here the other machine is a
// simulated PC too, whose clock stands for the real one.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "console/console.h"
#include "game/flow.h"
#include "platform/memory_file_system.h"
#include "platform/script/replay.h"
#include "platform/script/watching_machine.h"
#include "support/quiet_pc.h"

namespace {

using namespace std::chrono_literals;
using platform::script::WatchingMachine;
using platform::simulated_pc::Nanoseconds;
using platform::simulated_pc::SimulatedPc;

struct Watched {
    int status = -1;
    Nanoseconds realTime{};
    Nanoseconds simulatedTime{};
    bool stopped = false;
    bool ended = false;
};

// Watches the script on a screen whose player presses `key` at `pressAt`, if ever.
Watched watch(const std::string& text, std::optional<Nanoseconds> pressAt = std::nullopt,
              platform::KeyEvent key = {27, 1}) {
    platform::MemoryFileSystem files;
    files.put("paino.enk", "100,\"Matti\",15707\r\n");
    auto parsed = platform::script::parseKeyScript(text);
    auto& script = std::get<platform::script::KeyScript>(parsed);
    SimulatedPc replay(testing_support::quietOptions(), files);
    platform::script::playScript(replay, script);
    platform::MemoryFileSystem noFiles;
    SimulatedPc screen(testing_support::quietOptions(), noFiles);
    screen.setEndWhenIdle(false);
    if (pressAt) {
        screen.queueKey(*pressAt, key);
    }
    WatchingMachine watching(replay, screen, [&screen] { return screen.elapsed(); });
    Watched watched;
    watching.onEnd([&] { watched.ended = true; });
    watched.status = console::runProgram(watching, game::run);
    watched.realTime = screen.elapsed();
    watched.simulatedTime = replay.elapsed();
    watched.stopped = watching.stopped();
    return watched;
}

TEST(Watching, SimulatedTimeIsShownInRealTimeButQuietWaitsLastASecond) {
    const struct {
        const char* name;
        std::string script;
        std::optional<Nanoseconds> pressAt;
        platform::KeyEvent key;
        Nanoseconds simulated;  // about
        Nanoseconds real;       // about
        bool stopped;
        bool ended;
    } cases[] = {
        // The play screen stands still for 30 s of the replay: a second of it is shown.
        {"quiet wait",
         "0.5 key x\n+30 key q\n+0.1 key q\n",
         std::nullopt,
         {},
         30600ms,
         1600ms,
         false,
         false},
        // A key between two quiet waits starts a wait of its own, though it changes nothing
        // on the screen: a second of each is shown.
        {"a key that changes nothing",
         "0.5 key x\n+30 key z\n+30 key q\n+0.1 key q\n",
         std::nullopt,
         {},
         60600ms,
         2600ms,
         false,
         false},
        // The player's other keys are not the game's: "q" would end the play screen at once.
        {"other key",
         "0.5 key x\n+30 key q\n+0.1 key q\n",
         1s,
         {'q', 16},
         30600ms,
         1600ms,
         false,
         false},
        // A lift is paced on the clock: all of it is shown as it happened; only the result
        // screen's quiet wait for the space bar is cut to a second.
        {"lift",
         "0.5 key x\n1 key k\n1.1 type kjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkj\n"
         "+5 key space\n+0.1 key q\n+0.1 key q\n",
         std::nullopt,
         {},
         6300ms,
         3120ms,
         false,
         false},
        // The script's end: the wait for it after the last key is cut as a quiet wait is, then
        // the last picture stays. An end a year away comes as soon.
        {"end",
         "0.5 key x\n2 end\n",
         std::nullopt,
         {},
         2s,
         1500ms + WatchingMachine::kLastPictureStays,
         false,
         true},
        {"end a year away",
         "0.5 key x\n31536000 end\n",
         std::nullopt,
         {},
         31536000s,
         1500ms + WatchingMachine::kLastPictureStays,
         false,
         true},
        // Esc stops it at once, in the second shown of the quiet wait, which the replay made
        // in one step up to its next key.
        {"escape",
         "0.5 key x\n+30 key q\n+0.1 key q\n",
         1200ms,
         {27, 1},
         30500ms,
         1200ms,
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Watched watched = watch(c.script, c.pressAt, c.key);
        EXPECT_EQ(watched.status, 0);
        EXPECT_EQ(watched.stopped, c.stopped);
        EXPECT_EQ(watched.ended, c.ended);
        EXPECT_NEAR(std::chrono::duration<double>(watched.simulatedTime).count(),
                    std::chrono::duration<double>(c.simulated).count(), 0.15);
        EXPECT_NEAR(std::chrono::duration<double>(watched.realTime).count(),
                    std::chrono::duration<double>(c.real).count(), 0.15);
    }
}

}  // namespace
