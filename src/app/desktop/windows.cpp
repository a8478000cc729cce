// The desktop on Windows: a Win32 window.

#include <memory>
#include <utility>

#include "app/desktop.h"
#include "app/window_icon.h"
#include "guide/ending_message.h"
#include "platform/windows/windows_machine.h"

namespace app {

bool hasDesktop() {
    return true;
}

// Turns a WindowFailure into a DesktopFailure with status 1 and the headless hint; an exception of
// another type goes on to the caller.
std::variant<Desktop, DesktopFailure> openDesktop(
    const platform::desktop::DesktopSettings& settings) {
    namespace windows = platform::windows;
    try {
        // The settings come in as const, so the icon is replaced in a copy, which is then moved
        // into the machine.
        platform::desktop::DesktopSettings withIcon = settings;
        withIcon.icon = windowIcon();
        auto machine = std::make_unique<windows::WindowsMachine>(std::move(withIcon));
        // The hooks below keep this plain pointer, while ownership passes to Desktop::machine;
        // they must not be called once that machine is gone.
        auto* window = machine.get();
        return Desktop{
            std::move(machine),
            [window](std::function<void(const std::string&)> taken) {
                window->onScreenshot(std::move(taken));
            },
            [window] { return window->terminalLastLine(); },
            [window](const std::optional<std::string>& hint) {
                if (windows::WindowsMachine::terminalSeen()) {
                    return;
                }
                const guide::EndingMessage message =
                    guide::endingMessage(window->terminalLastLine(), hint);
                // An empty text means there is nothing to tell, so no box is shown.
                if (!message.text.empty()) {
                    windows::showErrorMessage(message.title, message.text);
                }
            },
            [window](const platform::script::WatchState& state) { window->showWatching(state); }};
    } catch (const windows::WindowFailure& failure) {
        return DesktopFailure{failure.message + "\n" + kHeadlessHint, 1};
    }
}

}  // namespace app
