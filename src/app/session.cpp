/*
 * Joins a platform's machine and files to the game, its recorder and the replay watcher. The
 * record is read in one place, recordFileIn, with one name and one length bound, and both the kept
 * lift's check and the recording's setup go through it.
 */
#include "app/session.h"

#include <utility>

#include "console/console.h"
#include "console/files.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/file_contents.h"
#include "replays/kept_lift.h"

namespace app {

std::optional<std::string> recordFileIn(platform::FileSystem& files) {
    return platform::readFileContents(files, game::kRecordFileName, console::kLongestInputFile);
}

std::unique_ptr<platform::MemoryFileSystem> recordInMemory(
    const std::optional<std::string>& record) {
    auto memory = std::make_unique<platform::MemoryFileSystem>();
    // Without a record the file is missing, not empty: the game then finds what a player without a
    // record has.
    if (record) {
        memory->put(game::kRecordFileName, *record);
    }
    return memory;
}

bool keptLiftStandsIn(platform::FileSystem& files, std::size_t longestLift) {
    const auto lift = platform::readFileContents(files, replays::kKeptLiftName, longestLift);
    const auto record = recordFileIn(files);
    return lift && record && replays::keptLiftStands(*lift, *record);
}

platform::script::RecordingMachine::Options sessionRecording(
    platform::Machine& machine, std::string heading,
    std::function<void(const std::string&)> report) {
    platform::script::RecordingMachine::Options recording;
    recording.heading = std::move(heading);
    // Read at this call, so the options must be made before the game runs; later, a record saved
    // meanwhile would become the script's starting record.
    recording.recordFileAtStart = recordFileIn(machine.files());
    recording.recordFileName = game::kRecordFileName;
    recording.keptReplayName = replays::kKeptLiftName;
    recording.report = std::move(report);
    return recording;
}

int playGame(platform::Machine& machine, game::LiftObserver& lifts) {
    return console::runProgram(
        machine, [&lifts](console::Console& console) { game::runObserved(console, lifts); });
}

replays::WatchOptions replayWatching(
    game::LiftObserver& lifts, std::function<void(const platform::script::WatchState&)> onState) {
    replays::WatchOptions watching;
    // Just the address is kept: the observer must outlive the options and the replay watched with
    // them.
    watching.observer = &lifts;
    watching.onState = std::move(onState);
    return watching;
}

}  // namespace app
