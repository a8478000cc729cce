// The game in a window on the desktop.

#include "app/desktop_run.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/record_place.h"
#include "console/console.h"
#include "game/flow.h"
#include "platform/sdl/sdl_machine.h"

namespace app {

int runDesktop(const Options& options) {
    const auto chosen = desktopRecordPlace(options, processEnvironment);
    if (const auto* error = std::get_if<std::string>(&chosen)) {
        std::fprintf(stderr, "varstapunto: %s\n", error->c_str());
        return 1;
    }
    const RecordPlace& place = std::get<RecordPlace>(chosen);
    std::optional<platform::sdl::SdlMachine> machine;
    try {
        machine.emplace(platform::sdl::SdlMachine::Options{options.fullscreen, options.recordScript,
                                                           place.directory.string()});
    } catch (const platform::sdl::DisplayFailure& failure) {
        std::fprintf(stderr,
                     "varstapunto: %s\n(--headless SCRIPT plays the game without a display)\n",
                     failure.what());
        return 1;
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "varstapunto: %s\n", failure.what());
        return 2;
    }
    const int status = console::runProgram(*machine, game::run);
    if (status != 0) {
        if (const auto hint = unreadableRecordHint(place)) {
            std::fprintf(stderr, "%s\n", hint->c_str());
        }
    }
    return status;
}

}  // namespace app
