/*
 * Shows a replay on another machine's screen. listLifts first runs the script through to find when
 * the play screen before each lift came up, and the watching machine gets those moments in its
 * settings. Each pass then plays the script from its beginning on a new simulated PC, until one
 * ends without asking for a restart.
 */
#include "replays/watch.h"

#include <memory>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/memory_file_system.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "replays/lift_list.h"

namespace replays {

using namespace std::chrono_literals;
namespace script = platform::script;

Watched watchReplay(platform::Machine& screen, const script::KeyScript& keys,
                    const std::optional<std::string>& record, const WatchOptions& options) {
    const auto& played = keys.recordFile ? keys.recordFile : record;
    script::WatchingMachine::Settings settings;
    for (const Lift& lift : listLifts(keys, played).lifts) {
        settings.lifts.push_back(lift.playScreenAt);
    }
    settings.onState = options.onState;
    for (;;) {
        // Made anew for each pass, so that a record saved in one is not there when the next
        // begins.
        platform::MemoryFileSystem files;  // the replay writes nothing
        if (played) {
            files.put(game::kRecordFileName, *played);
        }
        platform::simulated_pc::SimulatedPc::Options machine;
        machine.startTimeOfDay = keys.startTimeOfDay.value_or(12h);
        machine.echoTerminal = false;
        machine.environment = options.environment;
        // On the heap: it holds a screen's memory, too much for a small stack (the page's).
        const auto pc = std::make_unique<platform::simulated_pc::SimulatedPc>(machine, files);
        script::playScript(*pc, keys);
        script::WatchingMachine watching(*pc, screen, options.stopwatch, settings);
        if (options.onEnd) {
            watching.onEnd(options.onEnd);
        }
        const int status = console::runProgram(watching, [&](console::Console& console) {
            if (options.observer != nullptr) {
                game::runObserved(console, *options.observer);
            } else {
                game::run(console);
            }
        });
        if (const auto again = watching.restartAt()) {
            // The settings outlive the pass: the new starting point and the speed in force carry
            // over, while the game itself begins afresh.
            settings.startAt = *again;
            settings.speedQuarters = watching.state().speedQuarters;
            continue;
        }
        return Watched{status, watching.stopped()};
    }
}

}  // namespace replays
