// Writes the game's icons (tools/icon_drawing.h) as PNG files.
//
//   varstapunto-icons DIRECTORY SIZE...   writes DIRECTORY/SIZExSIZE/apps/varstapunto.png

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/png_file.h"
#include "tools/icon_drawing.h"

namespace {

int drawIcons(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (error != std::errc{} || end != text.data() + text.size() || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        const auto icon = tools::drawIcon(size);
        if (!icon) {
            std::fprintf(stderr, "%s: the figure drew nothing\n", argv[0]);
            return 1;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = directory / name / "apps";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        const std::filesystem::path file = folder / "varstapunto.png";
        if (made || !platform::png::writePng(file.string(), *icon)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The figure code runs on a simulated PC, which may throw (a key queue past its size, say):
// that is a failure to report, not an abort.
int main(int argc, char** argv) {
    try {
        return drawIcons(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: the figure stopped drawing\n", argv[0]);
    }
    return 1;
}
