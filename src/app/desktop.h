#pragma once

// The desktop of this build's platform: one maker per platform (app/desktop/NAME.cpp), the one
// CMake picks for the build.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/desktop/desktop_settings.h"
#include "platform/machine.h"
#include "platform/script/watching_machine.h"

namespace app {

// The desktop's machine, and how to be told the name of every screenshot the player takes.
struct Desktop {
    std::unique_ptr<platform::Machine> machine;
    std::function<void(std::function<void(const std::string& name)>)> onScreenshot;
    // The last line with anything in it that the terminal got (UTF-8): the error line, the
    // tamper message.
    std::function<std::string()> lastTerminalLine;
    // After a run that failed, with the line that names the record file and how to start
    // afresh, if any: shows how the run ended where nobody sees the terminal (a game started
    // from a desktop launcher).
    std::function<void(const std::optional<std::string>& hint)> showFailure;
    // While a replay is watched: told of each change of it (paused, its speed, the lift, its
    // end), so that the window says it is a replay (platform/script/watching_note.h). Not
    // set: the window says nothing of it.
    std::function<void(const platform::script::WatchState&)> showWatching;
};

// A desktop that could not be had: what the player is told (platform::warn) and the
// exit status.
struct DesktopFailure {
    std::string message;
    int status = 1;
};

// What a desktop that could not be opened adds under its reason.
inline constexpr const char* kHeadlessHint = "(--headless SCRIPT plays the game without a display)";

// Whether this build has a desktop at all (asked before the record's place is made).
bool hasDesktop();

// Opens the desktop with the app's own icon (window_icon.h) in place of settings.icon.
std::variant<Desktop, DesktopFailure> openDesktop(
    const platform::desktop::DesktopSettings& settings);

}  // namespace app
