// The game on the simulated PC, played from a key script.

#include "app/headless_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/hardware_hints.h"
#include "app/lift_graph_files.h"
#include "app/record_hints.h"
#include "app/record_place.h"
#include "app/script_source.h"
#include "app/session.h"
#include "guide/lift_meter.h"
#include "guide/needed_rate.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/png_file.h"
#include "platform/quoted_text.h"
#include "platform/screen_image.h"
#include "platform/script/key_script.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace app {
namespace {

namespace simulated_pc = platform::simulated_pc;
namespace script = platform::script;
using namespace std::chrono_literals;

std::string secondsText(std::chrono::nanoseconds at) {
    std::ostringstream text;
    text << std::chrono::duration<double>(at).count() << " s";
    return text.str();
}

// The directory a script's screenshots go to: --shots DIR, or else the script's own (the
// current one for standard input).
std::string shotsDirectoryOf(const Options& options) {
    if (options.shotsDirectory) {
        return *options.shotsDirectory;
    }
    const std::string& script = *options.headlessScript;
    const auto directory = platform::pathFromUtf8(script).parent_path();
    return script == "-" || directory.empty() ? "." : platform::utf8FromPath(directory);
}

// Why the screenshots can't go to `directory`; nothing when it is a directory.
std::optional<std::string> unusableShotsDirectory(const std::string& directory) {
    std::error_code error;
    const auto status = std::filesystem::status(platform::pathFromUtf8(directory), error);
    if (error) {
        return "the screenshots' directory " + platform::escapedForMessage(directory) +
               " can't be reached: " + error.message();
    }
    if (!std::filesystem::is_directory(status)) {
        return "the screenshots' directory " + platform::escapedForMessage(directory) +
               " is not a directory";
    }
    return std::nullopt;
}

// The files the script's game plays on: a script with a record line plays on that record in
// memory and touches no record file; any other on the record's directory.
std::unique_ptr<platform::FileSystem> filesToPlayOn(const script::KeyScript& header,
                                                    const Options& options,
                                                    const RecordPlace& place) {
    if (header.recordFile) {
        return recordInMemory(header.recordFile);
    }
    return platform::host::directoryFiles(
        options.recordDirectory ? platform::utf8FromPath(place.directory) : std::string());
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

    ScriptedRun(const std::string& name, std::string shots)
        : scriptName(name), shotsDirectory(std::move(shots)) {}

    void add(script::ScriptEvent&& event) {
        if (auto* shot = std::get_if<script::Screenshot>(&event.action)) {
            // The action holds two words, so it needs no memory of its own.
            pc->scheduleAction(event.at, [this, index = screenshots.size()] { take(index); });
            std::string path =
                shotsDirectory == "." ? shot->path : shotsDirectory + "/" + shot->path;
            // Said before anything runs: the run would only end in the same refusal.
            std::error_code unknown;
            if (std::filesystem::exists(
                    std::filesystem::symlink_status(platform::pathFromUtf8(path), unknown))) {
                refusals.push_back(where(event.line) + alreadyThere(path));
            }
            screenshots.push_back({std::move(path), event.at, event.line});
        } else {
            script::playEvent(*pc, event);
        }
    }

    static std::string alreadyThere(const std::string& path) {
        return platform::escapedForMessage(path) +
               " is there already, and a screenshot never replaces a file: remove it, or "
               "name the shot anew";
    }

    void take(std::size_t index) {
        Screenshot& shot = screenshots[index];
        shot.taken = true;
        std::fflush(stdout);  // the terminal's text so far comes first
        if (!pc->hasPicture() || pc->display() == nullptr) {
            std::cerr << where(shot.line) << "no picture yet at " << secondsText(shot.at)
                      << " (the game has not switched a screen mode on); "
                      << platform::escapedForMessage(shot.path) << " not written\n";
            return;
        }
        if (const auto failure = write(shot.path)) {
            std::cerr << where(shot.line) << *failure << "\n";
            screenshotFailed = true;
        }
    }

    // Writes the picture into a new file at `path`; what went wrong, when something did.
    std::optional<std::string> write(const std::string& path) const {
        const platform::host::NewFile made = platform::host::createNewFile(path);
        if (made.exists) {
            return alreadyThere(path);
        }
        const std::string cannot =
            "cannot write the screenshot " + platform::escapedForMessage(path) + ": ";
        if (made.file == nullptr) {
            return cannot + made.refusal;
        }
        const bool written =
            platform::png::writePng(made.file, platform::renderScreen(*pc->display()));
        const int error = errno;
        if (std::fclose(made.file) != 0 || !written) {
            std::error_code ignored;  // a file of our own making, cut short
            std::filesystem::remove(platform::pathFromUtf8(path), ignored);
            return cannot + std::strerror(written ? errno : error);
        }
        return std::nullopt;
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
    const std::string shotsDirectory;
    std::unique_ptr<platform::FileSystem> files;
    std::optional<simulated_pc::SimulatedPc> pc;  // made once the script's header is read
    std::vector<Screenshot> screenshots;
    std::vector<std::string> refusals;  // screenshots whose files are there already
    bool screenshotFailed = false;
};

}  // namespace

int runHeadless(const Options& options) {
    const std::string& scriptPath = *options.headlessScript;
    const std::string name = platform::escapedForMessage(scriptPath);  // as messages show it
    const RecordPlace place = headlessRecordPlace(options);
    ScriptedRun run(name, shotsDirectoryOf(options));
    if (options.shotsDirectory) {
        if (const auto trouble = unusableShotsDirectory(*options.shotsDirectory)) {
            platform::warn(*trouble);
            return 2;
        }
    }
    // Each event goes to the machine as its line is read: a script of millions of lines costs
    // the machine's few bytes a key beside its text.
    const auto headerRead = [&](const script::KeyScript& header) {
        simulated_pc::SimulatedPc::Options machine;
        machine.startTimeOfDay = header.startTimeOfDay.value_or(12h);
        machine.operationCost = options.operationCost;
        machine.echoTerminal = true;
        machine.environment = hardwareHints();
        run.files = filesToPlayOn(header, options, place);
        run.pc.emplace(machine, *run.files);
    };
    const script::ScriptSink sink{headerRead,
                                  [&](script::ScriptEvent&& event) { run.add(std::move(event)); }};
    const auto header = loadScript(scriptPath, sink);
    if (!header) {
        return 2;
    }
    if (!run.refusals.empty()) {
        for (const std::string& refusal : run.refusals) {
            std::cerr << refusal << "\n";
        }
        return 2;
    }

    // The lifts are followed for their graphs; that costs the simulated PC no time.
    guide::NeededRates rates;
    guide::LiftMeter meter(rates);
    std::optional<LiftGraphFiles> graphs;
    if (options.graphFile) {
        graphs.emplace(*options.graphFile, meter);
    }
    const int status = playGame(*run.pc, meter);
    std::fflush(stdout);
    if (status != 0 && !header->recordFile) {
        for (const auto& hint : {failedSaveHint(*run.files), unreadableRecordHint(place)}) {
            if (hint) {
                std::cerr << *hint << "\n";
            }
        }
    }
    run.sayUntaken();
    // A screenshot or graph that could not be written fails a run that would otherwise look
    // fine.
    const bool unwritten = run.screenshotFailed || (graphs && graphs->failed());
    return status == 0 && unwritten ? 2 : status;
}

}  // namespace app
