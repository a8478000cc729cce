#include "replays/kept_lift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/memory_file_system.h"
#include "platform/script/recording_machine.h"
#include "platform/script/replay.h"
#include "support/quiet_pc.h"

namespace {

using namespace std::chrono_literals;
using platform::FileFailure;
using platform::FileHandle;
using platform::FileResult;

const std::string kKept = "record-lift.keys";

std::string recordOf(int kg) {
    const long check = std::lround(game::recordCheckValue(static_cast<float>(kg), "Matti"));
    return std::to_string(kg) + ",\"Matti\"," + std::to_string(check) + "\r\n";
}

// Files in memory whose commits are noted, and where the commit of one name can fail (a disk
// that fills up, or a kill, between the kept lift and the record).
class CommitWatch : public platform::MemoryFileSystem {
  public:
    FileResult<FileHandle> openForWriting(std::string_view name) override {
        const auto opened = MemoryFileSystem::openForWriting(name);
        names_[opened.value] = std::string(name);
        return opened;
    }
    FileFailure close(FileHandle file, bool commit) override {
        const std::string name = names_[file];
        names_.erase(file);
        if (commit && name == failing) {
            MemoryFileSystem::close(file, false);
            return FileFailure::WriteFault;
        }
        if (commit) {
            committed.push_back(name);
        }
        return MemoryFileSystem::close(file, commit);
    }

    std::string failing;  // the name whose commit fails
    std::vector<std::string> committed;

  private:
    std::map<FileHandle, std::string> names_;
};

// The player's session on `files`, recorded: a lift 10 kg above the record, won, then the
// game's end. `kept`: what the recorder says of the replay kept with the new record.
int playRecorded(platform::MemoryFileSystem& files, std::optional<bool>* kept = nullptr) {
    platform::simulated_pc::SimulatedPc pc(testing_support::quietOptions(), files);
    std::string pushes;
    for (int i = 0; i < 40; ++i) {
        pushes += i % 2 == 0 ? 'k' : 'j';
    }
    auto script = platform::script::parseKeyScript("1 key x\n1.1 key +\n2 key k\n2.1 type " +
                                                   pushes + "\n6 key space\n8 key q\n8.1 key q\n");
    platform::script::playScript(pc, std::get<platform::script::KeyScript>(script));
    platform::script::RecordingMachine::Options options;
    options.recordFileAtStart = *files.find(game::kRecordFileName);
    options.stopwatch = [&pc] { return pc.elapsed(); };
    options.recordFileName = game::kRecordFileName;
    options.keptReplayName = kKept;
    options.report = [](const std::string&) {};
    platform::script::RecordingMachine recorder(pc, std::move(options));
    const int status = console::runProgram(recorder, game::run);
    if (kept != nullptr) {
        *kept = recorder.keptWithRecord();
    }
    return status;
}

TEST(KeptLift, IsOfferedOnlyWhenItEndsInTheRecordThatStands) {
    // The lift that set the 100 kg record, kept beside it.
    platform::MemoryFileSystem earlier;
    earlier.put(game::kRecordFileName, recordOf(90));
    ASSERT_EQ(playRecorded(earlier), 0);
    const std::string earlierLift = *earlier.find(kKept);
    ASSERT_EQ(*earlier.find(game::kRecordFileName), recordOf(100));
    EXPECT_TRUE(replays::keptLiftStands(earlierLift, recordOf(100)));

    // A new record of 110 kg, its save cut short at one of its two files.
    const struct {
        const char* what;
        std::string failing;
        int status;
        std::string standing;
        bool offered;
    } cases[] = {
        {"both saved", "", 0, recordOf(110), true},
        {"the record's save cut short", std::string(game::kRecordFileName), 1, recordOf(100),
         false},
        {"the kept lift's save cut short", kKept, 0, recordOf(110), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommitWatch files;
        files.put(game::kRecordFileName, recordOf(100));
        files.put(kKept, earlierLift);
        files.failing = c.failing;
        std::optional<bool> kept;
        EXPECT_EQ(playRecorded(files, &kept), c.status);
        EXPECT_EQ(*files.find(game::kRecordFileName), c.standing);
        EXPECT_EQ(replays::keptLiftStands(*files.find(kKept), c.standing), c.offered);
        // The session that saved them knows it without a replay.
        EXPECT_EQ(kept, c.offered);
        if (c.failing.empty()) {
            // The kept lift first: a cut between the two leaves the old record standing.
            EXPECT_EQ(files.committed,
                      (std::vector<std::string>{kKept, std::string(game::kRecordFileName)}));
        }
    }

    // Nothing else is taken for the record's lift.
    for (const std::string& other :
         {std::string(), std::string("1 key q\n"),
          std::string("record ") + "100,\"Matti\",15707\n1 key q\n", std::string("1 jump\n")}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(replays::keptLiftStands(other, recordOf(100)));
    }
}

}  // namespace
