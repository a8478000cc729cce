// The game in a window on the desktop.

#include "app/desktop_run.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "console/console.h"
#include "game/flow.h"
#include "platform/sdl/sdl_machine.h"

namespace app {

int runDesktop(const Options& options) {
    std::optional<platform::sdl::SdlMachine> machine;
    try {
        machine.emplace(
            platform::sdl::SdlMachine::Options{options.fullscreen, options.recordScript});
    } catch (const platform::sdl::DisplayFailure& failure) {
        std::fprintf(stderr,
                     "varstapunto: %s\n(--headless SCRIPT plays the game without a display)\n",
                     failure.what());
        return 1;
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "varstapunto: %s\n", failure.what());
        return 2;
    }
    return console::runProgram(*machine, game::run);
}

}  // namespace app
