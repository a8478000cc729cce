// The game in a window on the desktop.

#include "app/desktop_run.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/record_place.h"
#include "app/script_file.h"
#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/file_contents.h"
#include "platform/script/recording_machine.h"
#include "platform/sdl/sdl_machine.h"

namespace app {

int runDesktop(const Options& options) {
    const auto chosen = desktopRecordPlace(options, processEnvironment);
    if (const auto* error = std::get_if<std::string>(&chosen)) {
        std::fprintf(stderr, "varstapunto: %s\n", error->c_str());
        return 1;
    }
    const RecordPlace& place = std::get<RecordPlace>(chosen);
    std::optional<ScriptFile> scriptFile;
    std::optional<platform::sdl::SdlMachine> machine;
    try {
        if (options.recordScript) {
            scriptFile.emplace(*options.recordScript);
        }
        machine.emplace(platform::sdl::SdlMachine::Options{
            options.fullscreen, options.recordScript == "-", place.directory.string(),
            platform::sdl::drawingNamed(options.renderer.value_or(""))});
    } catch (const platform::sdl::DisplayFailure& failure) {
        std::fprintf(stderr,
                     "varstapunto: %s\n(--headless SCRIPT plays the game without a display)\n",
                     failure.what());
        return 1;
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "varstapunto: %s\n", failure.what());
        return 2;
    }
    if (scriptFile) {
        scriptFile->sessionStarted();
    }
    // Every session is recorded: a new record keeps its replay beside the record file.
    platform::script::RecordingMachine::Options recording;
    recording.heading =
        "A session in the window: varstapunto --watch FILE shows it, --headless FILE replays it";
    recording.recordFileAtStart =
        platform::readFileContents(machine->files(), game::kRecordFileName);
    recording.output = scriptFile ? &*scriptFile : nullptr;
    recording.recordFileName = game::kRecordFileName;
    recording.keptReplayName = kKeptReplayName;
    recording.report = [](const std::string& message) {
        std::fprintf(stderr, "varstapunto: %s\n", message.c_str());
    };
    platform::script::RecordingMachine recorder(*machine, std::move(recording));
    machine->onScreenshot([&recorder](const std::string& name) { recorder.screenshotTaken(name); });
    const int status = console::runProgram(recorder, game::run);
    if (status != 0) {
        for (const auto& hint : {failedSaveHint(machine->files()), unreadableRecordHint(place)}) {
            if (hint) {
                std::fprintf(stderr, "%s\n", hint->c_str());
            }
        }
    }
    return status;
}

}  // namespace app
