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
#include "app/hardware_hints.h"
#include "app/lift_graph_files.h"
#include "app/lifts_run.h"
#include "app/replay_record.h"
#include "app/script_source.h"
#include "app/session.h"
#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "guide/guide.h"
#include "platform/file_contents.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/quoted_text.h"
#include "platform/script/replay.h"
#include "platform/script/watching_machine.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "replays/watch.h"

namespace app {
namespace {

using namespace std::chrono_literals;

}  // namespace

// Needs watchScript set. The script is read, cut to one lift if asked, and parsed before the
// window opens, so that a bad script ends with status 2 and no window appears.
int runWatch(const Options& options) {
    if (!hasDesktop()) {
        // Called for its failure message alone: std::get throws if a desktop does open here, so
        // hasDesktop() must be false only when openDesktop fails.
        platform::warn(std::get<DesktopFailure>(openDesktop({})).message);
        return 1;
    }
    const std::string& name = *options.watchScript;
    auto text = loadScriptText(name);
    if (!text) {
        return 2;
    }
    const std::string directory = watchingDirectory(options);
    // Read before the cut below, which needs it; the replay then starts from this same copy.
    const auto record = recordToWatchOn(options, directory);
    if (options.watchedLift) {
        text = oneLiftOf(name, *text, record, *options.watchedLift);
        if (!text) {
            return 2;
        }
    }
    // Loading kept the text and let its events go, and the text may since have been cut to one
    // lift, so it is parsed here for the replay. Line numbers in an error count in the text as it
    // now stands.
    auto parsed = platform::script::parseKeyScript(*text);
    if (const auto* error = std::get_if<platform::script::ScriptError>(&parsed)) {
        platform::warn(platform::escapedForMessage(name) + ":" + std::to_string(error->line) +
                       ": " + error->message);
        return 2;
    }
    // A reference into parsed, which must stay alive and unchanged until the replay is over.
    const auto& script = std::get<platform::script::KeyScript>(parsed);

    // Declared before the desktop, which is given its address, so that it is destroyed after it.
    guide::Guide guide(true);  // the viewer is told what the lifter does
    auto opened = openDesktop(platform::desktop::DesktopSettings{
        options.fullscreen, false, directory, options.renderer.value_or(""), &guide});
    if (const auto* failure = std::get_if<DesktopFailure>(&opened)) {
        platform::warn(failure->message);
        return failure->status;
    }
    Desktop& desktop = std::get<Desktop>(opened);
    replays::WatchOptions watching = replayWatching(guide.lifts(), desktop.showWatching);
    watching.environment = hardwareHints();
    // Declared outside the condition so that the graphs, once made, last through the whole replay.
    std::optional<LiftGraphFiles> graphs;
    if (options.graphFile) {
        graphs.emplace(*options.graphFile, guide.lifts());
    }
    watching.onEnd = [] { platform::warn("the replay is over"); };
    const int status = replays::watchReplay(*desktop.machine, script, record, watching).status;
    // showFailure may be unset, so it is tested before the call; the desktop is still open at this
    // point.
    if (status != 0 && desktop.showFailure) {
        desktop.showFailure(std::nullopt);
    }
    return status;
}

}  // namespace app
