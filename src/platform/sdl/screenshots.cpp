#include "platform/sdl/screenshots.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/png/png_file.h"
#include "platform/screen_image.h"

namespace platform::sdl {
namespace {

bool fileExists(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::string> Screenshots::take(const DisplayMemory& display) {
    if (display.mode == VideoMode::Startup) {
        return std::nullopt;
    }
    std::string name;
    do {
        char text[32];
        std::snprintf(text, sizeof text, "varstapunto-%03d.png", ++number_);
        name = text;
    } while (fileExists(name));
    if (!png::writePng(name, renderScreen(display))) {
        std::fprintf(stderr, "varstapunto: cannot write the screenshot %s: %s\n", name.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    std::fprintf(stderr, "Screenshot %s\n", name.c_str());
    return name;
}

}  // namespace platform::sdl
