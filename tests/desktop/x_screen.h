#pragma once

// The virtual X server's own screen (Xvfb -fbdir writes it as an XWD file), to see what a window
// shows as the player would.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/desktop/guide_panel.h"
#include "platform/screen_fit.h"
#include "platform/screen_image.h"
#include "processes.h"

namespace desktop_test {

// The screen of an XWD file as 0xRRGGBB values, for a 24-bit screen of 32-bit pixels.
struct Screen {
    int width = 0;
    int height = 0;
    std::string bytes;
    std::size_t start = 0;  // of the pixels
    std::size_t bytesPerLine = 0;
    bool lsbFirst = true;

    static std::optional<Screen> read(const std::filesystem::path& path) {
        Screen screen;
        std::ifstream in(path, std::ios::binary);
        screen.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// The window's place on the screen: x, y, width, height. From xwininfo, whose absolute corner
// holds under a window manager's frame too (xdotool's getwindowgeometry adds the frame's
// offset once more).
inline std::optional<platform::Rect> windowPlace(const std::string& display,
                                                 const std::string& window) {
    Launch info;
    info.arguments = {"xwininfo", "-id", window};
    info.environment["DISPLAY"] = display;
    std::istringstream lines(desktop_test::output(info, std::chrono::seconds(30)));
    std::map<std::string, int> values;
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            const auto first = line.find_first_not_of(' ');
            values[line.substr(first, colon - first)] = std::atoi(line.c_str() + colon + 1);
        }
    }
    if (!values.contains("Width") || !values.contains("Absolute upper-left X")) {
        return std::nullopt;
    }
    return platform::Rect{values["Absolute upper-left X"], values["Absolute upper-left Y"],
                          values["Width"], values["Height"]};
}

// Where the window shows the picture: above the guide's strip when it shows one (outside a
// Finnish locale), else alone.
inline platform::Rect picturePlace(const platform::Rect& window, bool withStrip) {
    const platform::Size size{window.width, window.height};
    return withStrip ? platform::desktop::layoutWithPanel(size).picture
                     : platform::fitPicture(size);
}

// How many of the picture's pixels (of its rows `firstRow` to before `endRow`, all by
// default) the window shows in another colour, each looked at in the middle of the screen
// pixels it covers.
inline int pixelsDiffering(const Screen& screen, const platform::Rect& window,
                           const platform::IndexedImage& picture, bool withStrip = false,
                           int firstRow = 0, int endRow = -1) {
    const platform::Rect place = picturePlace(window, withStrip);
    int differing = 0;
    for (int y = firstRow; y < (endRow < 0 ? picture.height : endRow); ++y) {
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

}  // namespace desktop_test
