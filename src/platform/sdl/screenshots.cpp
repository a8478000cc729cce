#include "platform/sdl/screenshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/png/png_file.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"

namespace platform::sdl {
namespace {

// More shots than this in one second are refused rather than looked for without end.
constexpr int kAttemptsPerSecond = 1000;

}  // namespace

std::optional<std::string> Screenshots::take(const DisplayMemory& display) {
    if (display.mode == VideoMode::Startup) {
        return std::nullopt;
    }
    const std::time_t now = now_();
    std::tm local{};
    ::localtime_r(&now, &local);
    std::string name;
    std::string path;
    int fd = -1;
    // A new file only: an existing name, or a link by that name (even to nowhere), takes the
    // next one.
    for (int attempt = 1; fd < 0 && attempt <= kAttemptsPerSecond; ++attempt) {
        name = screenshotName(local, attempt);
        path = directory_.empty() ? name : directory_ + "/" + name;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        warn("cannot write the screenshot " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    bool written = file != nullptr && png::writePng(file, imageAsSeen(renderScreen(display)));
    const int error = errno;
    written = (file != nullptr ? std::fclose(file) : ::close(fd)) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
        warn("cannot write the screenshot " + path + ": " +
             std::strerror(error != 0 ? error : EIO));
        return std::nullopt;
    }
    std::fprintf(stderr, "Screenshot %s\n", path.c_str());
    return name;
}

}  // namespace platform::sdl
