/*
 * Checks what starting the SDL video does to the process environment: the D-Bus address it may set
 * and the Compose cache folder it may name and make. Both tests save the variables, arrange a
 * situation, construct and at once destroy an SdlVideo, and read the environment back. The second
 * first tries the choice of folder alone, through composeCacheToName, which takes the situation as
 * arguments. The environment is shared by the whole process, so each test puts the saved values
 * back at its end, while the offscreen driver setting stays.
 */
#include "platform/sdl/sdl_video.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scratch_directory.h"

namespace {

// Copies the value, since a later setenv or unsetenv may invalidate the pointer from getenv. An
// unset variable gives nullopt, which stays distinct from one set to an empty string.
std::optional<std::string> busAddress() {
    const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// With no session bus to find, the video's start tells the D-Bus library there is none, so
// that it forks no dbus-launch; a bus named or at its usual place is left to be found.
TEST(SdlVideoStart, NoBusLaunchedWhereThereIsNone) {
    struct Case {
        const char* what;
        // The address set before the start; nullopt means the variable is removed.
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
    // The text must be copied before the loop overwrites the variable; afterwards runtimeBefore
    // serves only to tell whether it was set at all.
    const std::string keptRuntime = runtimeBefore == nullptr ? "" : runtimeBefore;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the bus file made for one case cannot be found by the
        // next.
        const testing_support::ScratchDirectory runtime;
        if (c.busInRuntimeFolder) {
            // A plain file stands in for the bus socket. The temporary stream closes at the end of
            // this statement, so the file is there before the video starts.
            std::ofstream(runtime.path() / "bus").put('\n');
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        if (c.address) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", c.address->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        { const platform::sdl::SdlVideo video; }
        // The video is already destroyed here, so this reads what outlasts it. EXPECT rather than
        // ASSERT lets a failing case still reach the restoring below.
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

// libX11 keeps its parsed Compose table only in a folder that exists: the program names one
// of its own unless the user named one or one of libX11's own places is there.
TEST(SdlVideoStart, ComposeTableCachedInTheProgramsFolderOnlyWhereNoneIsThere) {
    namespace fs = std::filesystem;
    const testing_support::ScratchDirectory scratch;
    const fs::path home = scratch.path() / "home";
    const fs::path homeWithCache = scratch.path() / "cached";
    const fs::path system = scratch.path() / "system";
    fs::create_directories(home);
    fs::create_directories(homeWithCache / ".compose-cache");
    // An empty home is passed on as a null pointer, and a folder of nullopt means that no cache is
    // to be named.
    struct Case {
        const char* what;
        const char* named;
        std::string home;
        const char* cacheHome;
        bool systemCache;
        std::optional<fs::path> folder;
        bool superuser = false;
    };
    // A relative XDG_CACHE_HOME counts as none: "caches" gives the same folder under home/.cache
    // as a null pointer, while "/var/tmp/caches" is used as it stands.
    const Case cases[] = {
        {"a cache named", "/elsewhere", home, nullptr, false, std::nullopt},
        {"no home", nullptr, "", nullptr, false, std::nullopt},
        {"a home that is no path", nullptr, "relative", nullptr, false, std::nullopt},
        {"libX11's folder in the home", nullptr, homeWithCache, nullptr, false, std::nullopt},
        {"libX11's folder for all", nullptr, home, nullptr, true, std::nullopt},
        {"the caches' folder named", nullptr, home, "/var/tmp/caches", false,
         fs::path("/var/tmp/caches/varstapunto/compose")},
        {"the caches' folder named by no path", nullptr, home, "caches", false,
         home / ".cache/varstapunto/compose"},
        {"no caches' folder named", nullptr, home, nullptr, false,
         home / ".cache/varstapunto/compose"},
        {"the superuser", nullptr, home, nullptr, false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.systemCache) {
            fs::create_directories(system);
        }
        EXPECT_EQ(
            platform::sdl::composeCacheToName(c.named, c.home.empty() ? nullptr : c.home.c_str(),
                                              c.cacheHome, c.superuser, system),
            c.folder);
        // The system folder must be gone before the next case, whose expected folder may depend on
        // its absence.
        fs::remove_all(system);
    }

    // The video's start makes the folder, for the user alone, and names it; for the superuser
    // it makes none.
    const auto kept = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    const auto homeBefore = kept("HOME");
    const auto cacheHomeBefore = kept("XDG_CACHE_HOME");
    const auto namedBefore = kept("XCOMPOSECACHE");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (scratch.path() / "caches").c_str(), 1);
    ::unsetenv("XCOMPOSECACHE");
    { const platform::sdl::SdlVideo video; }
    const fs::path made = scratch.path() / "caches/varstapunto/compose";
    // Either branch may apply, depending on who runs the tests: with effective user 0 neither the
    // variable nor the folder may appear.
    if (::geteuid() == 0) {
        EXPECT_EQ(kept("XCOMPOSECACHE"), std::nullopt);
        EXPECT_FALSE(fs::exists(made));
    } else {
        EXPECT_EQ(kept("XCOMPOSECACHE"), std::optional<std::string>(made.string()));
        struct stat status {};
        EXPECT_EQ(::stat(made.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        // The mask keeps the nine permission bits and drops the file type, leaving read, write and
        // search for the owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    restore("HOME", homeBefore);
    restore("XDG_CACHE_HOME", cacheHomeBefore);
    restore("XCOMPOSECACHE", namedBefore);
}

}  // namespace
