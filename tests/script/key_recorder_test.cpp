#include "platform/script/key_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/simulated_pc.h"
#include "platform/script/key_script.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using platform::KeyEvent;
using platform::headless::Nanoseconds;
using platform::headless::SimulatedPc;
using platform::script::KeyRecorder;
using platform::script::KeyScript;

constexpr Nanoseconds kStart = 15h + 30min + 12s + 345678901ns;

SimulatedPc::Options quiet(Nanoseconds operationCost) {
    return testing_support::quietOptions(kStart, operationCost);
}

// A session as the desktop has it: a machine whose console operations cost other times than
// the replay's, with the recorder fed every call as the desktop feeds it.
class RecordedMachine : public SimulatedPc {
  public:
    RecordedMachine(Nanoseconds operationCost, const std::string& script)
        : SimulatedPc(quiet(operationCost)), recorder_(script, kStart) {
        recorder_.sessionStarted();
    }

    void consoleOperation() override {
        SimulatedPc::consoleOperation();
        recorder_.consoleOperation();
    }
    void sleepUntilTickAfter(std::uint32_t tick) override {
        recorder_.tickWait();
        SimulatedPc::sleepUntilTickAfter(tick);
    }
    void waitForKey(std::chrono::microseconds limit) override {
        const Nanoseconds before = elapsed();
        try {
            SimulatedPc::waitForKey(limit);
        } catch (const platform::CloseRequested&) {
            recorder_.closed();
            throw;
        }
        const Nanoseconds waited = elapsed() - before;
        recorder_.keyWait(limit, waited < limit ? std::optional(waited) : std::nullopt);
    }
    std::optional<KeyEvent> pollKey() override {
        auto key = SimulatedPc::pollKey();
        if (key) {
            recorder_.keyTaken(*key);
        }
        return key;
    }

  private:
    KeyRecorder recorder_;
};

// A small program on the console services with the game's kinds of loops: polls that wait
// when idle, and paced steps, two a tick, that read one key each. It logs what it sees, with
// ticks counted from the start of each paced run.
void pacedProgram(console::Console& console, std::vector<std::string>& log) {
    auto& keyboard = console.keyboard;
    auto& program = console.program;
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
        const double start = program.readClock();
        const double deadline = start + 1;
        for (int step = 0; step < 60; ++step) {
            const double stepDeadline = program.readClock() + 0.01;
            if (++phase >= 2) {
                if (program.readClock() > stepDeadline) {
                    log.push_back("too slow");
                    return;
                }
                phase = 0;
                while (program.readClock() < stepDeadline) {
                    phase = 0;
                    program.waitForNextTick();
                }
            }
            const console::Text stepKey = keyboard.readKey();
            const long tick = std::lround((program.readClock() - start) / console::kClockTick);
            log.push_back("step " + std::to_string(step) + " tick " + std::to_string(tick) +
                          " key " + stepKey + (program.readClock() > deadline ? " late" : ""));
        }
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeyRecorderReplay : public testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(script_); }

    // Plays the keys on a machine with the given cost per operation, recording it, and
    // replays the script on the simulated PC as the headless runner does.
    void recordAndReplay(Nanoseconds operationCost,
                         const std::vector<std::pair<Nanoseconds, char>>& keys) {
        {
            RecordedMachine desktop(operationCost, script_.string());
            for (const auto& [at, code] : keys) {
                desktop.queueKey(at, KeyEvent{static_cast<std::uint8_t>(code), 0});
            }
            recordedStatus_ = console::runProgram(
                desktop, [&](console::Console& console) { pacedProgram(console, recorded_); });
        }
        auto parsed = platform::script::parseKeyScript(readFile(script_));
        ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
        const auto& script = std::get<KeyScript>(parsed);
        ASSERT_TRUE(script.startTimeOfDay.has_value());
        EXPECT_LE(*script.startTimeOfDay, kStart);
        EXPECT_GT(*script.startTimeOfDay, kStart - 1us);

        SimulatedPc replay(quiet(1us));
        for (const auto& event : script.events) {
            if (const auto* key = std::get_if<KeyEvent>(&event.action)) {
                replay.queueKey(event.at, *key);
            } else {
                replay.scheduleAction(event.at, [] { throw platform::CloseRequested{}; });
            }
        }
        replayedStatus_ = console::runProgram(
            replay, [&](console::Console& console) { pacedProgram(console, replayed_); });
    }

    // A directory of the test's own: test programs run side by side, under node all with one
    // process id.
    testing_support::ScratchDirectory scratch_;
    std::filesystem::path script_ = scratch_.path() / "session.keys";
    std::vector<std::string> recorded_;
    std::vector<std::string> replayed_;
    int recordedStatus_ = -1;
    int replayedStatus_ = -1;
};

TEST_F(KeyRecorderReplay, EveryStepReadsTheSameKeyOnTheSameTick) {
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

TEST_F(KeyRecorderReplay, ClosingTheWindowEndsTheReplayAtTheSamePoint) {
    {
        RecordedMachine desktop(300ns, script_.string());
        desktop.queueKey(100ms, {'a', 0});
        desktop.queueKey(200ms, {'b', 0});
        // The script ends after 'b': the session's idle end stands for the closed window.
        recordedStatus_ = console::runProgram(
            desktop, [&](console::Console& console) { pacedProgram(console, recorded_); });
    }
    const std::string script = readFile(script_);
    EXPECT_NE(script.find(" end\n"), std::string::npos) << script;
    auto parsed = platform::script::parseKeyScript(script);
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
    EXPECT_EQ(std::get<KeyScript>(parsed).events.size(), 3u);  // a, b and the end
    EXPECT_EQ(recorded_, (std::vector<std::string>{"idle key a", "idle key b"}));
}

TEST(KeyRecorder, TheScriptReplacesTheFileOnlyOnceTheSessionHasStarted) {
    const testing_support::ScratchDirectory scratch;
    const std::filesystem::path& directory = scratch.path();
    const std::filesystem::path script = directory / "session.keys";
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    };
    std::ofstream(script) << "old\n";

    {
        KeyRecorder neverStarted(script.string(), kStart);  // no desktop, say
        neverStarted.keyTaken({'a', 0});
        EXPECT_EQ(readFile(script), "old\n");
    }
    EXPECT_EQ(readFile(script), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"session.keys"});

    {
        KeyRecorder started(script.string(), kStart);
        started.keyTaken({'a', 0});
        EXPECT_EQ(readFile(script), "old\n");
        started.sessionStarted();
        started.keyTaken({'b', 0});
        const std::string text = readFile(script);
        EXPECT_TRUE(text.starts_with("# A session on the desktop")) << text;
        EXPECT_NE(text.find(" key a\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" key b\n"), std::string::npos) << text;
    }
    EXPECT_EQ(names(), std::vector<std::string>{"session.keys"});
}

TEST(KeyRecorder, RefusesAScriptItCannotWrite) {
    EXPECT_THROW(KeyRecorder("/nonexistent-directory/session.keys", kStart), std::runtime_error);
}

}  // namespace
