// A replay watched in a window: the game on the simulated PC, its screen in the window in
// real time.

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/data_directory.h"
#include "app/desktop.h"
#include "app/desktop_run.h"
#include "app/script_source.h"
#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/file_contents.h"
#include "platform/headless/simulated_pc.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/script/replay.h"
#include "platform/script/watching_machine.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// Where the window's record lives (--dir DIR, or the player's data directory): the
// screenshots go there. "" (the current directory) when there is no data directory.
std::string watchingDirectory(const Options& options) {
    if (options.recordDirectory) {
        return *options.recordDirectory;
    }
    const auto directory = playerDataDirectory(processEnvironment);
    const auto* path = std::get_if<std::filesystem::path>(&directory);
    return path == nullptr ? std::string() : path->string();
}

// The record a script without a record line plays on: a copy of the window's record file,
// or of the default record when the player has none yet (as the window's first start would
// give). Nothing when none can be read: the game then stops as it does without one.
std::optional<std::string> recordToWatchOn(const Options& options, const std::string& directory) {
    const auto files = platform::host::directoryFiles(directory);
    if (auto record = platform::readFileContents(*files, game::kRecordFileName)) {
        return record;
    }
    if (options.recordDirectory) {
        return std::nullopt;  // --dir is not seeded
    }
    const std::filesystem::path fallback = defaultRecordFile();
    const auto defaults =
        platform::host::directoryFiles(platform::utf8FromPath(fallback.parent_path()));
    return platform::readFileContents(*defaults, platform::utf8FromPath(fallback.filename()));
}

}  // namespace

int runWatch(const Options& options) {
    if (!hasDesktop()) {
        platform::warn(std::get<DesktopFailure>(openDesktop({})).message);
        return 1;
    }
    auto script = loadScript(*options.watchScript);
    if (!script) {
        return 2;
    }
    const std::string directory = watchingDirectory(options);
    platform::MemoryFileSystem memory;  // the replay writes nothing
    if (const auto record =
            script->recordFile ? script->recordFile : recordToWatchOn(options, directory)) {
        memory.put(game::kRecordFileName, *record);
    }
    platform::headless::SimulatedPc::Options simulated;
    simulated.startTimeOfDay = script->startTimeOfDay.value_or(12h);
    simulated.echoTerminal = false;
    simulated.environment = hardwareHints();
    platform::headless::SimulatedPc replay(simulated, memory);
    platform::script::playScript(replay, *script);

    auto opened = openDesktop(
        DesktopSettings{options.fullscreen, false, directory, options.renderer.value_or("")});
    if (const auto* failure = std::get_if<DesktopFailure>(&opened)) {
        platform::warn(failure->message);
        return failure->status;
    }
    Desktop& desktop = std::get<Desktop>(opened);
    platform::script::WatchingMachine watching(replay, *desktop.machine);
    watching.onEnd([] { platform::warn("the replay is over"); });
    const int status = console::runProgram(watching, game::run);
    if (status != 0 && desktop.showFailure) {
        desktop.showFailure(std::nullopt);
    }
    return status;
}

}  // namespace app
