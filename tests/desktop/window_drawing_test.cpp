// The window drawn without OpenGL, as the player sees it: the virtual X server's own screen
// shows the golden title, with SDL's software renderer asked for and where OpenGL can't be
// loaded (a libGL.so.1 that is an empty file).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/png_file.h"
#include "platform/screen_fit.h"
#include "platform/screen_image.h"
#include "processes.h"
#include "x_screen.h"

namespace {

using desktop_test::pixelsDiffering;
using desktop_test::Screen;
using desktop_test::windowPlace;
using namespace std::chrono_literals;
using desktop_test::Launch;
using desktop_test::Process;
using desktop_test::readFile;
namespace fs = std::filesystem;

// Each case starts the program afresh on one shared virtual display, finds its window by title,
// then polls the server's screen file until every sampled pixel matches the golden picture, and
// only then reads what the program wrote on standard error.
TEST(WindowDrawing, WithoutOpenGLTheWindowShowsTheTitle) {
    ASSERT_TRUE(desktop_test::onPath("Xvfb") && desktop_test::onPath("xdotool"));
    const auto golden = platform::png::readPng((fs::path(TEST_DATA_DIR) / "title.png").string());
    ASSERT_TRUE(golden.has_value());
    // The process id keeps test processes running at the same time apart; clearing the directory
    // first drops what an earlier process with the same id left.
    const fs::path scratch =
        fs::temp_directory_path() / ("varstapunto-drawing-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "screen");
    fs::create_directories(scratch / "nogl");
    std::ofstream(scratch / "nogl" / "libGL.so.1").flush();  // an empty file: it can't load

    const struct {
        const char* what;
        const char* renderer;
        bool withoutLibGl;
        // Compared as a prefix, so the empty text of the first case accepts whatever is written
        // there.
        const char* said;  // on standard error
    } cases[] = {
        {"the software renderer asked for", "software", false, ""},
        {"OpenGL asked for, but libGL.so.1 can't be loaded", "accelerated", true,
         "varstapunto: drawing without OpenGL: no OpenGL window (Failed loading libGL.so.1"},
    };
    desktop_test::VirtualDisplay display((scratch / "screen").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The renderer's name differs between the cases, so neither reads the other's settings or
        // output files.
        const fs::path directory = scratch / c.renderer;
        fs::create_directories(directory);
        Launch run;
        run.arguments = {VARSTAPUNTO_BINARY, "--renderer", c.renderer};
        run.environment = {{"DISPLAY", display.name()},
                           {"ASAN_OPTIONS", "detect_leaks=0"},
                           {"HOME", directory.string()},
                           {"XDG_CACHE_HOME", (directory / ".cache").string()},
                           {"XDG_CONFIG_HOME", (directory / ".config").string()},
                           {"XDG_DATA_HOME", (directory / "data").string()}};
        if (c.withoutLibGl) {
            // The dynamic loader looks here before the system's own directories, so it meets the
            // empty file first.
            run.environment["LD_LIBRARY_PATH"] = (scratch / "nogl").string();
        }
        run.directory = directory.string();
        run.standardOutput = (directory / "out.txt").string();
        run.standardError = (directory / "err.txt").string();
        Process game(run);

        std::string window;
        // Up to 60 searches with half a second after each empty one, about 30 s of pauses; a
        // program that has already ended stops the wait early.
        for (int attempt = 0; attempt < 60 && window.empty() && !game.waitFor(0ms); ++attempt) {
            Launch search;
            search.arguments = {"xdotool", "search", "--onlyvisible", "--name", "^VARSTAPUNTO"};
            search.environment["DISPLAY"] = display.name();
            window = desktop_test::output(search, 30s);
            // xdotool prints one id per line: "123\n456\n" becomes "123". Without a line break,
            // find gives npos and the text stays whole.
            window = window.substr(0, window.find('\n'));
            if (window.empty()) {
                std::this_thread::sleep_for(500ms);
            }
        }
        // A failed assertion leaves the test here, so the scratch directory stays for a look.
        ASSERT_FALSE(window.empty()) << readFile(directory / "err.txt");
        const auto place = windowPlace(display.name(), window);
        ASSERT_TRUE(place.has_value());

        // Stays -1 if the screen can never be read, which fails the check below instead of passing
        // as no difference.
        int differing = -1;
        // A visible window may not have its picture yet, so the comparison is repeated, with 10 s
        // of pauses at most. An unreadable screen file keeps the last count and costs one attempt.
        for (int attempt = 0; attempt < 100 && differing != 0; ++attempt) {
            std::this_thread::sleep_for(100ms);
            if (const auto screen = Screen::read(scratch / "screen" / "Xvfb_screen0")) {
                differing =
                    pixelsDiffering(*screen, *place, *golden, true);  // no locale: the strip
            }
        }
        EXPECT_EQ(differing, 0) << "of the title's pixels differ on the window";
        EXPECT_EQ(readFile(directory / "err.txt").rfind(c.said, 0), 0U)
            << readFile(directory / "err.txt");
    }
    fs::remove_all(scratch);
}

}  // namespace
