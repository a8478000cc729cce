#include "platform/script/recording_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/memory_file_system.h"
#include "platform/pc_timer.h"
#include "platform/script/key_script.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/quiet_pc.h"

namespace {

using namespace std::chrono_literals;
using platform::KeyEvent;
using platform::script::KeyScript;
using platform::script::RecordingMachine;
using platform::simulated_pc::Nanoseconds;
using platform::simulated_pc::SimulatedPc;

constexpr Nanoseconds kStart = 15h + 30min + 12s + 345678901ns;

SimulatedPc::Options quiet(Nanoseconds operationCost) {
    return testing_support::quietOptions(kStart, operationCost);
}

// The recorder's lines, kept as a file would get them.
class Lines : public platform::script::ScriptOutput {
  public:
    bool writeLine(std::string_view line) override {
        text += std::string(line) + "\n";
        return true;
    }
    std::string text;
};

// A machine of other console-operation costs than the replay's, recorded as the window and
// the page record theirs; the simulated PC's time stands for the real time there.
struct RecordedSession {
    RecordedSession(Nanoseconds operationCost, RecordingMachine::Options options = {})
        : pc(quiet(operationCost), noFiles), recorder(pc, withStopwatch(std::move(options))) {}

    RecordingMachine::Options withStopwatch(RecordingMachine::Options options) {
        options.output = &lines;
        options.stopwatch = [this] { return pc.elapsed(); };
        return options;
    }

    platform::MemoryFileSystem noFiles;  // the small program reads and writes none
    Lines lines;
    SimulatedPc pc;
    RecordingMachine recorder;
};

// A small program on the console services with the game's kinds of loops: polls that wait
// when idle, and paced steps, two a tick, that read one key each. It logs what it sees, with
// ticks counted from the start of each paced run.
void pacedProgram(console::Console& console, std::vector<std::string>& log) {
    auto& keyboard = console.keyboard;
    auto& program = console.program;
    auto& clock = console.clock;
    int phase = 0;
    while (true) {
        const console::Text key = keyboard.readKey();
        if (key.empty()) {
            continue;
        }
        log.push_back("idle key " + key);
        if (key == "q") {
            program.endProgram();
        }
        if (key != "j") {
            continue;
        }
        const double start = clock.read();
        const double deadline = start + 1;
        for (int step = 0; step < 60; ++step) {
            const double stepDeadline = clock.read() + 0.01;
            if (++phase >= 2) {
                if (clock.read() > stepDeadline) {
                    log.push_back("too slow");
                    return;
                }
                phase = 0;
                while (clock.read() < stepDeadline) {
                    phase = 0;
                    clock.waitForNextTick();
                }
            }
            const console::Text stepKey = keyboard.readKey();
            const long tick = std::lround((clock.read() - start) / platform::kTickSeconds);
            log.push_back("step " + std::to_string(step) + " tick " + std::to_string(tick) +
                          " key " + stepKey + (clock.read() > deadline ? " late" : ""));
        }
    }
}

class RecordingReplay : public testing::Test {
  protected:
    // Plays the keys on a machine with the given cost per operation, recording it, and
    // replays the script on the simulated PC as the headless runner does.
    void recordAndReplay(Nanoseconds operationCost,
                         const std::vector<std::pair<Nanoseconds, char>>& keys) {
        {
            RecordedSession desktop(operationCost);
            for (const auto& [at, code] : keys) {
                desktop.pc.queueKey(at, KeyEvent{static_cast<std::uint8_t>(code), 0});
            }
            recordedStatus_ = console::runProgram(desktop.recorder, [&](console::Console& console) {
                pacedProgram(console, recorded_);
            });
            script_ = desktop.lines.text;
            EXPECT_EQ(desktop.recorder.script(), script_);
        }
        auto parsed = platform::script::parseKeyScript(script_);
        ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
        auto& script = std::get<KeyScript>(parsed);
        // The clock line names a moment of the tick the session started in.
        ASSERT_TRUE(script.startTimeOfDay.has_value());
        EXPECT_EQ(platform::tickAtTimeOfDay(*script.startTimeOfDay),
                  platform::tickAtTimeOfDay(kStart));

        platform::MemoryFileSystem noFiles;
        SimulatedPc replay(quiet(1us), noFiles);
        platform::script::playScript(replay, script);
        replayedStatus_ = console::runProgram(
            replay, [&](console::Console& console) { pacedProgram(console, replayed_); });
    }

    // A directory of the test's own: test programs run side by side, under node all with one
    // process id.
    std::string script_;
    std::vector<std::string> recorded_;
    std::vector<std::string> replayed_;
    int recordedStatus_ = -1;
    int replayedStatus_ = -1;
};

TEST_F(RecordingReplay, EveryStepReadsTheSameKeyOnTheSameTick) {
    // Keys typed at random moments, many of them close to tick boundaries and to each other,
    // on machines faster and slower than the replay's.
    for (const Nanoseconds cost : {Nanoseconds(37), Nanoseconds(400), Nanoseconds(2500)}) {
        SCOPED_TRACE(cost.count());
        std::mt19937 random(static_cast<unsigned>(cost.count()));
        std::vector<std::pair<Nanoseconds, char>> keys = {{300ms, 'x'}, {400ms, 'j'}};
        Nanoseconds at = 400ms;
        for (int i = 0; i < 120; ++i) {
            at += Nanoseconds(std::uniform_int_distribution<std::int64_t>(0, 70'000'000)(random));
            keys.push_back({at, "kj"[i % 2]});
            if (i == 60) {
                keys.push_back({at + 1ns, 'j'});  // a second paced run
            }
        }
        keys.push_back({at + 3s, 'q'});
        recorded_.clear();
        replayed_.clear();
        recordAndReplay(cost, keys);
        EXPECT_EQ(recordedStatus_, 0);
        EXPECT_EQ(replayedStatus_, recordedStatus_);
        // Paced runs, in which some steps found no key.
        EXPECT_GE(std::count(recorded_.begin(), recorded_.end(), "idle key j"), 2);
        EXPECT_GT(std::count_if(recorded_.begin(), recorded_.end(),
                                [](const std::string& line) { return line.ends_with("key "); }),
                  10);
        EXPECT_EQ(replayed_, recorded_);
    }
}

TEST_F(RecordingReplay, ClosingTheWindowEndsTheReplayAtTheSamePoint) {
    {
        RecordedSession desktop(300ns);
        desktop.pc.queueKey(100ms, {'a', 0});
        desktop.pc.queueKey(200ms, {'b', 0});
        // The script ends after 'b': the session's idle end stands for the closed window.
        recordedStatus_ = console::runProgram(
            desktop.recorder, [&](console::Console& console) { pacedProgram(console, recorded_); });
        script_ = desktop.lines.text;
    }
    EXPECT_NE(script_.find(" end\n"), std::string::npos) << script_;
    auto parsed = platform::script::parseKeyScript(script_);
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
    EXPECT_EQ(std::get<KeyScript>(parsed).events.size(), 3u);  // a, b and the end
    EXPECT_EQ(recorded_, (std::vector<std::string>{"idle key a", "idle key b"}));
}

}  // namespace
