// The game in a window on the desktop.

#include "app/desktop_run.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/desktop.h"
#include "app/record_hints.h"
#include "app/record_place.h"
#include "app/script_file.h"
#include "app/session.h"
#include "guide/guide.h"
#include "guide/subtitles.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/script/recording_machine.h"

namespace app {

// Settles the record's place and the key script's file before a window opens, so that trouble with
// either is told on the terminal alone. The game then plays through a recorder around the
// desktop's machine, and a failed run is explained at the end.
int runDesktop(const Options& options) {
    if (!hasDesktop()) {
        // Where hasDesktop() is false, openDesktop must return a DesktopFailure whatever the
        // settings; std::get would throw on a Desktop.
        platform::warn(std::get<DesktopFailure>(openDesktop({})).message);
        return 1;
    }
    const auto chosen = desktopRecordPlace(options, platform::host::environmentVariable);
    if (const auto* error = std::get_if<std::string>(&chosen)) {
        platform::warn(*error);
        return 1;
    }
    const RecordPlace& place = std::get<RecordPlace>(chosen);
    std::optional<ScriptFile> scriptFile;
    try {
        if (options.recordScript) {
            scriptFile.emplace(*options.recordScript);
        }
    } catch (const std::runtime_error& failure) {
        platform::warn(failure.what());
        return 2;
    }
    // Declared before the desktop, which is handed its address, so that it is destroyed after it.
    guide::Guide guide;
    auto opened = openDesktop(platform::desktop::DesktopSettings{
        options.fullscreen, options.recordScript == "-", platform::utf8FromPath(place.directory),
        options.renderer.value_or(""), &guide});
    if (const auto* failure = std::get_if<DesktopFailure>(&opened)) {
        platform::warn(failure->message);
        return failure->status;
    }
    Desktop& desktop = std::get<Desktop>(opened);
    platform::Machine* machine = desktop.machine.get();
    if (scriptFile) {
        scriptFile->sessionStarted();
    }
    // Every session is recorded: a new record keeps its replay beside the record file.
    auto recording = sessionRecording(
        *machine,
        "A session in the window: varstapunto --watch FILE shows it, --headless FILE replays it",
        [](const std::string& message) { platform::warn(message); });
    // Null when no key script was asked for.
    recording.output = scriptFile ? &*scriptFile : nullptr;
    platform::script::RecordingMachine recorder(*machine, std::move(recording));
    desktop.onScreenshot([&recorder](const std::string& name) { recorder.screenshotTaken(name); });
    // The game gets the recorder, not the machine beneath it: what it did on the machine directly
    // would miss the recording.
    const int status = playGame(recorder, guide.lifts());
    if (status != 0) {
        std::optional<std::string> told;  // the first, for the message box
        // Each hint found goes to the terminal, but the message box gets just the first, so a
        // failed save comes before an unreadable record.
        for (const auto& hint : {failedSaveHint(machine->files()), unreadableRecordHint(place)}) {
            if (hint) {
                std::fprintf(stderr, "%s\n", hint->c_str());
                told = told ? told : hint;
            }
        }
        const std::string lastLine = desktop.lastTerminalLine ? desktop.lastTerminalLine() : "";
        // Tried only when neither hint applied. The terminal's line is UTF-8 and the check takes
        // code page 437; a line that can't be converted counts as empty.
        if (!told && guide::showsTamperMessage(platform::utf8ToCp437(lastLine).value_or(""))) {
            told = tamperedRecordHint(place);
            std::fprintf(stderr, "%s\n", told->c_str());
        }
        if (desktop.showFailure) {
            desktop.showFailure(told);
        }
    }
    // finish() stands before the status test so that the script is finished after a failed game
    // too. The game's own failure wins: status 1 with an unfinished script returns 1, status 0
    // returns 2.
    if (scriptFile && !scriptFile->finish() && status == 0) {
        return 2;  // the key script asked for is not whole
    }
    return status;
}

}  // namespace app
