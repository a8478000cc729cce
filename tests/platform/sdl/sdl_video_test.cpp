#include "platform/sdl/sdl_video.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/scratch_directory.h"

namespace {

std::optional<std::string> busAddress() {
    const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// With no session bus to find, the video's start tells the D-Bus library there is none, so
// that it forks no dbus-launch; a bus named or at its usual place is left to be found.
TEST(SdlVideoStart, NoBusLaunchedWhereThereIsNone) {
    struct Case {
        const char* what;
        std::optional<std::string> address;
        bool busInRuntimeFolder;
        std::optional<std::string> addressAfter;
    };
    const Case cases[] = {
        {"no bus anywhere", std::nullopt, false, "disabled:"},
        {"the bus at its usual place", std::nullopt, true, std::nullopt},
        {"a bus named", "unix:path=/run/some/bus", false, "unix:path=/run/some/bus"},
    };
    const std::optional<std::string> before = busAddress();
    const char* runtimeBefore = std::getenv("XDG_RUNTIME_DIR");
    const std::string keptRuntime = runtimeBefore == nullptr ? "" : runtimeBefore;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::ScratchDirectory runtime;
        if (c.busInRuntimeFolder) {
            std::ofstream(runtime.path() / "bus").put('\n');
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        if (c.address) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", c.address->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        { const platform::sdl::SdlVideo video; }
        EXPECT_EQ(busAddress(), c.addressAfter);
    }
    if (before) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", before->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (runtimeBefore != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
