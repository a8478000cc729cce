// The game on the simulated PC, played from a key script.

#include "app/headless_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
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
#include "platform/png/png_file.h"
#include "platform/screen_image.h"
#include "platform/script/key_script.h"
#include "platform/script/quoted_text.h"
#include "platform/script/replay.h"

namespace app {
namespace {

namespace headless = platform::headless;
namespace script = platform::script;
using namespace std::chrono_literals;

// "varstapunto: SCRIPT:LINE: ", the start of a message about a line.
std::string where(const std::string& script, const script::ScriptEvent& event) {
    return "varstapunto: " + script + ":" + std::to_string(event.line) + ": ";
}

std::string secondsText(std::chrono::nanoseconds at) {
    std::ostringstream text;
    text << std::chrono::duration<double>(at).count() << " s";
    return text.str();
}

}  // namespace

int runHeadless(const Options& options) {
    const std::string& scriptPath = *options.headlessScript;
    const std::string name = script::escapedForMessage(scriptPath);  // as messages show it
    auto loaded = loadScript(scriptPath);
    if (!loaded) {
        return 2;
    }
    script::KeyScript& keys = *loaded;

    headless::SimulatedPc::Options machine;
    machine.startTimeOfDay = keys.startTimeOfDay.value_or(12h);
    machine.operationCost = options.operationCost;
    machine.echoTerminal = true;
    machine.environment = hardwareHints();
    const RecordPlace place = headlessRecordPlace(options);
    // A script with a record line plays on that record in memory and touches no record file.
    std::unique_ptr<platform::FileSystem> files;
    if (keys.recordFile) {
        auto memory = std::make_unique<platform::MemoryFileSystem>();
        memory->put(game::kRecordFileName, *keys.recordFile);
        files = std::move(memory);
    } else {
        files = platform::host::directoryFiles(options.recordDirectory ? place.directory.string()
                                                                       : std::string());
    }
    headless::SimulatedPc pc(machine, *files);

    bool screenshotFailed = false;
    std::vector<const script::ScriptEvent*> untaken;  // screenshots not yet due
    for (const script::ScriptEvent& event : keys.events) {
        if (std::holds_alternative<script::Screenshot>(event.action)) {
            untaken.push_back(&event);
        }
    }
    script::playScript(pc, keys, [&](const script::ScriptEvent& event) {
        const std::string& path = std::get<script::Screenshot>(event.action).path;
        std::erase(untaken, &event);
        std::fflush(stdout);  // the terminal's text so far comes first
        if (!pc.hasPicture() || pc.display() == nullptr) {
            std::cerr << where(name, event) << "no picture yet at " << secondsText(event.at)
                      << " (the game has not switched a screen mode on); "
                      << script::escapedForMessage(path) << " not written\n";
        } else if (!platform::png::writePng(path, platform::renderScreen(*pc.display()))) {
            std::cerr << where(name, event) << "cannot write the screenshot "
                      << script::escapedForMessage(path) << "\n";
            screenshotFailed = true;
        }
    });

    const int status = console::runProgram(pc, game::run);
    std::fflush(stdout);
    if (status != 0 && !keys.recordFile) {
        for (const auto& hint : {failedSaveHint(*files), unreadableRecordHint(place)}) {
            if (hint) {
                std::cerr << *hint << "\n";
            }
        }
    }
    for (const script::ScriptEvent* event : untaken) {
        std::cerr << where(name, *event) << "the run ended before " << secondsText(event->at)
                  << "; "
                  << script::escapedForMessage(std::get<script::Screenshot>(event->action).path)
                  << " not written\n";
    }
    // A screenshot that could not be written fails a run that would otherwise look fine.
    return status == 0 && screenshotFailed ? 2 : status;
}

}  // namespace app
