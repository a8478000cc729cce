// The game recorded by the recorder that the window and the page wrap their machines in, and
// its replays.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/script/recording_machine.h"
#include "platform/script/replay.h"
#include "support/default_record.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using platform::script::KeyScript;
using platform::script::RecordingMachine;
using platform::simulated_pc::SimulatedPc;
using testing_support::ScratchDirectory;

using testing_support::kDefaultRecord;
// The record file after queueNewRecord(): one '+' on the default 100 kg, the typed name with one
// byte per letter, the check number, and a CR LF end.
const std::string kNewRecord = "110,\"Pekka Meik\x84l\x84inen\",58747\r\n";

// A session that sets a new record and goes on to the end.
void queueNewRecord(SimulatedPc& pc) {
    // Times count from the start of the run. The order matters: x opens the play screen, '+' sets
    // 110 kg, and v lets the name be typed.
    pc.queueKey(1s, {'x', 0});
    pc.queueKey(1100ms, {'+', 0});
    pc.queueKey(1200ms, {'v', 0});
    std::vector<platform::KeyEvent> name;
    for (const char c : std::string("Pekka Meik\x84l\x84inen")) {
        // The cast is needed because char may be signed: \x84 would then be negative, and braces
        // do not allow that narrowing.
        name.push_back({static_cast<std::uint8_t>(c), 0});
    }
    pc.queueKeys(1300ms, name);
    pc.queueKey(1400ms, {'\r', 0});
    // This k begins the lift; the 40 alternating pushes are queued together 100 ms later and read
    // one by one.
    pc.queueKey(2s, {'k', 0});
    std::vector<platform::KeyEvent> pushes;
    pushes.reserve(40);
    for (int i = 0; i < 40; ++i) {
        pushes.push_back({static_cast<std::uint8_t>(i % 2 == 0 ? 'k' : 'j'), 0});
    }
    pc.queueKeys(2100ms, pushes);
    // The space bar leaves the result screen; then one q leaves the play screen and another the
    // title screen.
    pc.queueKey(6s, {' ', 0});
    pc.queueKey(8s, {'q', 0});
    pc.queueKey(8100ms, {'q', 0});
}

KeyScript parsed(const std::string& text) {
    auto result = platform::script::parseKeyScript(text);
    // A script that does not parse fails the test with the line, the message and the whole text,
    // and yields an empty KeyScript.
    if (const auto* error = std::get_if<platform::script::ScriptError>(&result)) {
        ADD_FAILURE() << error->line << ": " << error->message << "\n" << text;
        return {};
    }
    return std::get<KeyScript>(result);
}

TEST(RecordedGame, ANewRecordKeepsItsReplayWhichReplaysToTheSameRecord) {
    // Both texts are declared outside the block because they are replayed later, in scratch
    // directories of their own.
    std::string session;
    std::string kept;
    {
        const ScratchDirectory played;
        ScratchDirectory::write("paino.enk", kDefaultRecord);
        const auto files = platform::host::directoryFiles("");
        SimulatedPc pc(testing_support::quietOptions(12h, 700ns), *files);
        queueNewRecord(pc);
        RecordingMachine::Options options;
        options.recordFileAtStart = kDefaultRecord;
        // The lambda holds a reference to pc, so pc has to outlive the recorder; declared earlier,
        // it is destroyed later.
        options.stopwatch = [&pc] { return pc.elapsed(); };
        options.recordFileName = game::kRecordFileName;
        options.keptReplayName = "record-lift.keys";
        // Nothing should go wrong with keeping the replay here, so a report of any kind is a
        // failure.
        options.report = [](const std::string& message) { ADD_FAILURE() << message; };
        RecordingMachine recorder(pc, std::move(options));
        EXPECT_EQ(console::runProgram(recorder, game::run), 0);
        EXPECT_EQ(ScratchDirectory::read("paino.enk"), kNewRecord);
        session = recorder.script();
        kept = ScratchDirectory::read("record-lift.keys");
    }
    // The kept replay is the session up to the save, a moment longer, from the old record.
    const KeyScript keptScript = parsed(kept);
    // The kept replay must carry the record from before the lift; with the new one, the same 110
    // kg would no longer beat it.
    EXPECT_EQ(keptScript.recordFile, kDefaultRecord);
    // An assertion that ends the test, since back() on an empty list is undefined.
    ASSERT_FALSE(keptScript.events.empty());
    EXPECT_TRUE(
        std::holds_alternative<platform::script::EndOfRun>(keptScript.events.back().action));
    // The session's first q comes at 8 s, so the kept replay has to end before the player leaves.
    EXPECT_LT(keptScript.events.back().at, 8s);
    // Compares all but the kept replay's last line, its end of run, which the session does not
    // have there. Searching from size() - 2 skips the final newline: "a\nb\n" is cut to "a\n".
    EXPECT_TRUE(session.starts_with(kept.substr(0, kept.rfind('\n', kept.size() - 2) + 1)))
        << session << "\n"
        << kept;

    // Both replay, on the record they started from, to the new record.
    for (const std::string& text : {session, kept}) {
        SCOPED_TRACE(text);
        const ScratchDirectory replayed;
        ScratchDirectory::write("paino.enk", kDefaultRecord);
        KeyScript script = parsed(text);
        const auto files = platform::host::directoryFiles("");
        // The simulated clock starts at the time of day noted in the script, as the recorded run
        // started at 12h.
        SimulatedPc pc(testing_support::quietOptions(*script.startTimeOfDay), *files);
        platform::script::playScript(pc, script);
        EXPECT_EQ(console::runProgram(pc, game::run), 0);
        EXPECT_EQ(ScratchDirectory::read("paino.enk"), kNewRecord);
    }
}

// Files in memory where the kept replay can't be written.
class NoRoomForTheReplay : public platform::MemoryFileSystem {
  public:
    platform::FileResult<platform::FileHandle> openForWriting(std::string_view name) override {
        // Just the replay's name is refused. Other names go on to the base class, so the game can
        // still save its record.
        if (name == "record-lift.keys") {
            return {-1, platform::FileFailure::AccessDenied};
        }
        return MemoryFileSystem::openForWriting(name);
    }
};

TEST(RecordedGame, AReplayThatCannotBeKeptIsSaidAndTheGameGoesOn) {
    NoRoomForTheReplay files;
    files.put(game::kRecordFileName, kDefaultRecord);
    SimulatedPc pc(testing_support::quietOptions(), files);
    queueNewRecord(pc);
    std::vector<std::string> reports;
    RecordingMachine::Options options;
    options.recordFileAtStart = kDefaultRecord;
    options.stopwatch = [&pc] { return pc.elapsed(); };
    options.recordFileName = game::kRecordFileName;
    options.keptReplayName = "record-lift.keys";
    options.report = [&](const std::string& message) { reports.push_back(message); };
    RecordingMachine recorder(pc, std::move(options));
    // The failed replay must not reach the game: it ends with status 0 and its new record is
    // saved.
    EXPECT_EQ(console::runProgram(recorder, game::run), 0);
    EXPECT_EQ(*files.find(game::kRecordFileName), kNewRecord);
    EXPECT_EQ(files.find("record-lift.keys"), nullptr);
    // Comparing the whole list also checks that the failure is reported exactly once.
    EXPECT_EQ(reports, std::vector<std::string>{"cannot keep the replay of the new record as "
                                                "record-lift.keys"});
}

}  // namespace
