// The desktop through SDL2: a window on Linux.

#include <memory>
#include <stdexcept>
#include <utility>

#include "app/desktop.h"
#include "app/window_icon.h"
#include "guide/ending_message.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_machine.h"

namespace app {

bool hasDesktop() {
    return true;
}

// Builds the machine first, then the hooks that reach it. Exceptions from the construction end
// here and become a DesktopFailure.
std::variant<Desktop, DesktopFailure> openDesktop(
    const platform::desktop::DesktopSettings& settings) {
    try {
        platform::sdl::SdlMachine::Options options{settings};
        options.icon = windowIcon();
        auto machine = std::make_unique<platform::sdl::SdlMachine>(std::move(options));
        // Taken before the move below empties `machine`. Moving a unique_ptr leaves the object
        // where it is, so the hooks may use this pointer for as long as Desktop::machine lives,
        // and no longer.
        auto* sdl = machine.get();
        return Desktop{
            std::move(machine),
            [sdl](std::function<void(const std::string&)> taken) {
                sdl->onScreenshot(std::move(taken));
            },
            [sdl] { return sdl->terminalLastLine(); },
            [sdl](const std::optional<std::string>& hint) {
                if (sdl->terminalSeen()) {
                    return;
                }
                const guide::EndingMessage message =
                    guide::endingMessage(sdl->terminalLastLine(), hint, sdl->windowFailure());
                if (!message.text.empty()) {
                    platform::sdl::showErrorMessage(message.title, message.text);
                }
            },
            [sdl](const platform::script::WatchState& state) { sdl->showWatching(state); }};
    } catch (const platform::sdl::DisplayFailure& failure) {
        // Without a display the game can still be played headless, so this failure carries that
        // hint and status 1; the other runtime errors below give status 2 and no hint.
        return DesktopFailure{std::string(failure.what()) + "\n" + kHeadlessHint, 1};
    } catch (const std::runtime_error& failure) {
        return DesktopFailure{failure.what(), 2};
    }
}

}  // namespace app
