#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/host.h"
#include "platform/sdl/window.h"
#include "platform/sdl/x11_errors.h"

namespace platform::sdl {
namespace {

// Whether a Wayland display could be reached at all: its socket is WAYLAND_DISPLAY when that
// is a path, and else lies in XDG_RUNTIME_DIR.
bool waylandReachable() {
    const auto display = host::environmentVariable("WAYLAND_DISPLAY");
    const auto runtime = host::environmentVariable("XDG_RUNTIME_DIR");
    return (display && display->starts_with('/')) || (runtime && !runtime->empty());
}

// When no Wayland display can be reached, the drivers to try are the others (not the ones
// that draw where nobody sees): asked to connect without XDG_RUNTIME_DIR, the Wayland library
// writes an error of its own on the terminal before the program can say what is wrong.
void leaveOutAnUnreachableWayland() {
    if (host::environmentVariable("SDL_VIDEODRIVER") || waylandReachable()) {
        return;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (driver != "wayland" && driver != "offscreen" && driver != "dummy") {
            drivers += (drivers.empty() ? "" : ",") + driver;
        }
    }
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
}

// Without a session bus to find (none named, none at the usual place), the D-Bus library SDL
// uses for input methods and the screensaver would start a bus of its own with dbus-launch: a
// process forked at every start, for a bus nobody else is on. It is told there is none.
void noBusLaunched() {
    if (host::environmentVariable("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const auto runtime = host::environmentVariable("XDG_RUNTIME_DIR");
    std::error_code failure;
    if (runtime && !runtime->empty() &&
        std::filesystem::exists(std::filesystem::path(*runtime) / "bus", failure)) {
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// libX11 reads a cached Compose table in a fraction of the time it takes to parse the text;
// it keeps one only in a folder of the user's that exists. Without that folder the table is
// read as before, so a folder that cannot be made is no failure.
void composeTableCached() {
    const auto named = host::environmentVariable("XCOMPOSECACHE");
    const auto home = host::environmentVariable("HOME");
    const auto cacheHome = host::environmentVariable("XDG_CACHE_HOME");
    const auto text = [](const std::optional<std::string>& value) {
        return value ? value->c_str() : nullptr;
    };
    const auto folder =
        composeCacheToName(text(named), text(home), text(cacheHome), ::geteuid() == 0);
    if (!folder) {
        return;
    }
    std::error_code failure;
    std::filesystem::create_directories(*folder, failure);
    if (failure || ::chmod(folder->c_str(), 0700) != 0) {
        return;
    }
    ::setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

}  // namespace

std::optional<std::filesystem::path> composeCacheToName(const char* named, const char* home,
                                                        const char* cacheHome, bool superuser,
                                                        const std::filesystem::path& systemCache) {
    if (superuser || named != nullptr || home == nullptr || home[0] != '/') {
        return std::nullopt;
    }
    std::error_code failure;
    const std::filesystem::path homeCache = std::filesystem::path(home) / ".compose-cache";
    if (std::filesystem::is_directory(homeCache, failure) ||
        std::filesystem::is_directory(systemCache, failure)) {
        return std::nullopt;
    }
    const std::filesystem::path caches = cacheHome != nullptr && cacheHome[0] == '/'
                                             ? std::filesystem::path(cacheHome)
                                             : std::filesystem::path(home) / ".cache";
    return caches / "varstapunto" / "compose";
}

SdlVideo::SdlVideo() {
    // The break key in the terminal does what the system does by default.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    leaveOutAnUnreachableWayland();
    noBusLaunched();
    composeTableCached();
    letLateWakeupsPass();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw DisplayFailure(std::string("no desktop to open the window on: ") + SDL_GetError());
    }
    // Without a desktop SDL falls back to drawing where nobody sees it; only on request.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") &&
        !host::environmentVariable("SDL_VIDEODRIVER")) {
        SDL_Quit();
        throw DisplayFailure(
            "no desktop to open the window on (no X11 or Wayland display could be opened)");
    }
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

}  // namespace platform::sdl
