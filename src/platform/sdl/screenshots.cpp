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
    std::string path;
    do {
        char text[32];
        std::snprintf(text, sizeof text, "varstapunto-%03d.png", ++number_);
        name = text;
        path = directory_.empty() ? name : directory_ + "/" + name;
    } while (fileExists(path));
    if (!png::writePng(path, renderScreen(display))) {
        std::fprintf(stderr, "varstapunto: cannot write the screenshot %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    std::fprintf(stderr, "Screenshot %s\n", path.c_str());
    return name;
}

}  // namespace platform::sdl
