#pragma once

// A session of the game on any platform's machine, set up the same in the window, the watcher,
// the headless run and the page: the player's game recorded as a key script (the record file
// at its start, and the script kept beside each new record), a replay watched, and a key
// script's record line played on a record file in memory.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/lift_observer.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/memory_file_system.h"
#include "platform/script/recording_machine.h"
#include "platform/script/watching_machine.h"
#include "replays/watch.h"

namespace app {

// The record file in `files`, as far as the game reads it; nothing when there is none.
std::optional<std::string> recordFileIn(platform::FileSystem& files);

// Files that hold `record` as the record file, or nothing at all: a key script's record line
// is played there, so that it touches no record file of the player's.
std::unique_ptr<platform::MemoryFileSystem> recordInMemory(
    const std::optional<std::string>& record);

// Whether the replay kept beside the record in `files` is that record's own lift, read up to
// `longestLift` bytes (false when either is missing).
bool keptLiftStandsIn(platform::FileSystem& files, std::size_t longestLift);

// How the player's session on `machine` is recorded: `heading` as the first line's comment,
// the record file at the start as the record line, the script so far kept beside each new
// record; `report` tells the player of a script that could not be written.
platform::script::RecordingMachine::Options sessionRecording(
    platform::Machine& machine, std::string heading,
    std::function<void(const std::string&)> report);

// The game played on `machine`, its lifts followed by `lifts`; the program's exit status.
int playGame(platform::Machine& machine, game::LiftObserver& lifts);

// How a replay is watched: its lifts followed by `lifts`, each change of what the viewer sees
// told to `onState`.
replays::WatchOptions replayWatching(
    game::LiftObserver& lifts, std::function<void(const platform::script::WatchState&)> onState);

}  // namespace app
