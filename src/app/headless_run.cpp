// The game on the simulated PC, played from a key script.

#include "app/headless_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/record_place.h"
#include "app/script_source.h"
#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/headless/simulated_pc.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/png/png_file.h"
#include "platform/quoted_text.h"
#include "platform/screen_image.h"
#include "platform/script/key_script.h"
#include "platform/script/replay.h"

namespace app {
namespace {

namespace headless = platform::headless;
namespace script = platform::script;
using namespace std::chrono_literals;

std::string secondsText(std::chrono::nanoseconds at) {
    std::ostringstream text;
    text << std::chrono::duration<double>(at).count() << " s";
    return text.str();
}

// The simulated PC and what the script asks of it: keys queued, screenshots and the end of the
// run scheduled.
struct ScriptedRun {
    struct Screenshot {
        std::string path;
        std::chrono::nanoseconds at;
        int line;
        bool taken = false;
    };

    explicit ScriptedRun(const std::string& name) : scriptName(name) {}

    void add(script::ScriptEvent&& event) {
        if (auto* shot = std::get_if<script::Screenshot>(&event.action)) {
            // The action holds two words, so it needs no memory of its own.
            pc->scheduleAction(event.at, [this, index = screenshots.size()] { take(index); });
            screenshots.push_back({std::move(shot->path), event.at, event.line});
        } else {
            script::playEvent(*pc, event);
        }
    }

    void take(std::size_t index) {
        Screenshot& shot = screenshots[index];
        shot.taken = true;
        std::fflush(stdout);  // the terminal's text so far comes first
        if (!pc->hasPicture() || pc->display() == nullptr) {
            std::cerr << where(shot.line) << "no picture yet at " << secondsText(shot.at)
                      << " (the game has not switched a screen mode on); "
                      << platform::escapedForMessage(shot.path) << " not written\n";
        } else if (!platform::png::writePng(shot.path, platform::renderScreen(*pc->display()))) {
            std::cerr << where(shot.line) << "cannot write the screenshot "
                      << platform::escapedForMessage(shot.path) << "\n";
            screenshotFailed = true;
        }
    }

    void sayUntaken() const {
        for (const Screenshot& shot : screenshots) {
            if (!shot.taken) {
                std::cerr << where(shot.line) << "the run ended before " << secondsText(shot.at)
                          << "; " << platform::escapedForMessage(shot.path) << " not written\n";
            }
        }
    }

    // "varstapunto: SCRIPT:LINE: ", the start of a message about a line.
    std::string where(int line) const {
        return platform::messageLine(scriptName + ":" + std::to_string(line) + ": ");
    }

    const std::string& scriptName;
    std::unique_ptr<platform::FileSystem> files;
    std::optional<headless::SimulatedPc> pc;  // made once the script's header is read
    std::vector<Screenshot> screenshots;
    bool screenshotFailed = false;
};

}  // namespace

int runHeadless(const Options& options) {
    const std::string& scriptPath = *options.headlessScript;
    const std::string name = platform::escapedForMessage(scriptPath);  // as messages show it
    const RecordPlace place = headlessRecordPlace(options);
    ScriptedRun run(name);
    // Each event goes to the machine as its line is read: a script of millions of lines costs
    // the machine's few bytes a key beside its text.
    const script::ScriptSink sink{
        [&](const script::KeyScript& header) {
            headless::SimulatedPc::Options machine;
            machine.startTimeOfDay = header.startTimeOfDay.value_or(12h);
            machine.operationCost = options.operationCost;
            machine.echoTerminal = true;
            machine.environment = hardwareHints();
            // A script with a record line plays on that record in memory and touches no record
            // file.
            if (header.recordFile) {
                auto memory = std::make_unique<platform::MemoryFileSystem>();
                memory->put(game::kRecordFileName, *header.recordFile);
                run.files = std::move(memory);
            } else {
                run.files = platform::host::directoryFiles(
                    options.recordDirectory ? platform::utf8FromPath(place.directory)
                                            : std::string());
            }
            run.pc.emplace(machine, *run.files);
        },
        [&](script::ScriptEvent&& event) { run.add(std::move(event)); }};
    const auto header = loadScript(scriptPath, sink);
    if (!header) {
        return 2;
    }

    const int status = console::runProgram(*run.pc, game::run);
    std::fflush(stdout);
    if (status != 0 && !header->recordFile) {
        for (const auto& hint : {failedSaveHint(*run.files), unreadableRecordHint(place)}) {
            if (hint) {
                std::cerr << *hint << "\n";
            }
        }
    }
    run.sayUntaken();
    // A screenshot that could not be written fails a run that would otherwise look fine.
    return status == 0 && run.screenshotFailed ? 2 : status;
}

}  // namespace app
