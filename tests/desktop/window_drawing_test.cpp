// The window drawn without OpenGL, as the player sees it: the virtual X server's own screen
// shows the golden title, with SDL's software renderer asked for and where OpenGL can't be
// loaded (a libGL.so.1 that is an empty file).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/png/png_file.h"
#include "platform/screen_fit.h"
#include "platform/screen_image.h"
#include "processes.h"

namespace {

using namespace std::chrono_literals;
using desktop_test::Launch;
using desktop_test::Process;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The screen of an XWD file as 0xRRGGBB values, for a 24-bit screen of 32-bit pixels.
struct Screen {
    int width = 0;
    int height = 0;
    std::string bytes;
    std::size_t start = 0;  // of the pixels
    std::size_t bytesPerLine = 0;
    bool lsbFirst = true;

    static std::optional<Screen> read(const fs::path& path) {
        Screen screen;
        screen.bytes = readFile(path);
        const auto field = [&](int index) {
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                value = value << 8 | static_cast<std::uint8_t>(
                                         screen.bytes[static_cast<std::size_t>(index * 4 + i)]);
            }
            return value;
        };
        if (screen.bytes.size() < 100 || field(11) != 32) {
            return std::nullopt;
        }
        screen.width = static_cast<int>(field(4));
        screen.height = static_cast<int>(field(5));
        screen.lsbFirst = field(7) == 0;
        screen.bytesPerLine = field(12);
        screen.start = field(0) + field(19) * 12;
        if (screen.bytes.size() < screen.start + screen.bytesPerLine * screen.height) {
            return std::nullopt;
        }
        return screen;
    }

    std::uint32_t pixel(int x, int y) const {
        const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * 4U;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes[at + (lsbFirst ? 3 - i : i)]);
            value = value << 8 | byte;
        }
        return value & 0xFFFFFF;
    }
};

// The window's place on the screen: x, y, width, height.
std::optional<platform::Rect> windowPlace(const std::string& display, const std::string& window) {
    Launch geometry;
    geometry.arguments = {"xdotool", "getwindowgeometry", "--shell", window};
    geometry.environment["DISPLAY"] = display;
    std::istringstream lines(desktop_test::output(geometry, 30s));
    std::map<std::string, int> values;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    if (!values.contains("WIDTH")) {
        return std::nullopt;
    }
    return platform::Rect{values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

// How many of the picture's pixels the window shows in another colour, each looked at in the
// middle of the screen pixels it covers.
int pixelsDiffering(const Screen& screen, const platform::Rect& window,
                    const platform::IndexedImage& picture) {
    const platform::Rect place = platform::fitPicture({window.width, window.height});
    int differing = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int sx = window.x + place.x + (2 * x + 1) * place.width / (2 * picture.width);
            const int sy = window.y + place.y + (2 * y + 1) * place.height / (2 * picture.height);
            const std::uint8_t colour =
                picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            if (sx >= screen.width || sy >= screen.height ||
                screen.pixel(sx, sy) != (platform::kPalette[colour & 15] & 0xFFFFFF)) {
                ++differing;
            }
        }
    }
    return differing;
}

TEST(WindowDrawing, WithoutOpenGLTheWindowShowsTheTitle) {
    ASSERT_TRUE(desktop_test::onPath("Xvfb") && desktop_test::onPath("xdotool"));
    const auto golden = platform::png::readPng((fs::path(TEST_DATA_DIR) / "title.png").string());
    ASSERT_TRUE(golden.has_value());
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
        const char* said;  // on standard error
    } cases[] = {
        {"the software renderer asked for", "software", false, ""},
        {"OpenGL asked for, but libGL.so.1 can't be loaded", "accelerated", true,
         "varstapunto: drawing without OpenGL: no OpenGL window (Failed loading libGL.so.1"},
    };
    desktop_test::VirtualDisplay display((scratch / "screen").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
            run.environment["LD_LIBRARY_PATH"] = (scratch / "nogl").string();
        }
        run.directory = directory.string();
        run.standardOutput = (directory / "out.txt").string();
        run.standardError = (directory / "err.txt").string();
        Process game(run);

        std::string window;
        for (int attempt = 0; attempt < 60 && window.empty() && !game.waitFor(0ms); ++attempt) {
            Launch search;
            search.arguments = {"xdotool", "search", "--onlyvisible", "--name", "^VARSTAPUNTO"};
            search.environment["DISPLAY"] = display.name();
            window = desktop_test::output(search, 30s);
            window = window.substr(0, window.find('\n'));
            if (window.empty()) {
                std::this_thread::sleep_for(500ms);
            }
        }
        ASSERT_FALSE(window.empty()) << readFile(directory / "err.txt");
        const auto place = windowPlace(display.name(), window);
        ASSERT_TRUE(place.has_value());

        int differing = -1;
        for (int attempt = 0; attempt < 100 && differing != 0; ++attempt) {
            std::this_thread::sleep_for(100ms);
            if (const auto screen = Screen::read(scratch / "screen" / "Xvfb_screen0")) {
                differing = pixelsDiffering(*screen, *place, *golden);
            }
        }
        EXPECT_EQ(differing, 0) << "of the title's pixels differ on the window";
        EXPECT_EQ(readFile(directory / "err.txt").rfind(c.said, 0), 0U)
            << readFile(directory / "err.txt");
    }
    fs::remove_all(scratch);
}

}  // namespace
