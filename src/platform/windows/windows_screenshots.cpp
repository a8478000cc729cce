/*
 * Renders the display memory to a picture and writes it as a PNG under the first free name for the
 * current local time, reporting a written file or a failed write on standard error.
 */
#include "platform/windows/windows_screenshots.h"

#include <windows.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {

std::optional<std::string> WindowsScreenshots::take(const DisplayMemory& display) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_s(&local, &now);
    const std::filesystem::path directory(widen(directory_));
    // The time was read once, before the loop, so the names tried differ only by the attempt
    // number, 1 to 99.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string name = screenshotName(local, attempt);
        const auto path = directory / widen(name);
        if (std::filesystem::exists(path)) {
            continue;  // never over an earlier one
        }
        const std::string shown = narrow(path.wstring());
        // A failed write ends the search: it does not move on to the next number.
        if (!png::writePng(shown, imageAsSeen(renderScreen(display)))) {
            std::fprintf(stderr, "varstapunto: cannot write the screenshot %s\n", shown.c_str());
            return std::nullopt;
        }
        std::fprintf(stderr, "Screenshot %s\n", shown.c_str());
        return name;
    }
    return std::nullopt;
}

}  // namespace platform::windows
