#include "platform/sdl/screenshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/png_file.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/posix_replacement.h"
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
    const std::string directory = directory_.empty() ? "." : directory_;
    const std::time_t now = now_();
    std::tm local{};
    ::localtime_r(&now, &local);
    std::string name = screenshotName(local, 1);
    std::string path = directory_.empty() ? name : directory_ + "/" + name;
    const auto failed = [&](const std::string& what, int error) -> std::optional<std::string> {
        warn("cannot write the screenshot " + what + ": " +
             std::strerror(error != 0 ? error : EIO));
        return std::nullopt;
    };
    // Written whole into a temporary file first, so that no viewer (or a test) ever opens a
    // shot that is still being written.
    auto temporary = posix::createTemporary(PosixCalls::system(), directory, std::nullopt);
    if (!temporary.ok()) {
        return failed(path, errno);
    }
    const std::string temporaryPath = temporary.value.path;
    std::FILE* file = ::fdopen(temporary.value.fd, "wb");
    bool written = file != nullptr && png::writePng(file, imageAsSeen(renderScreen(display))) &&
                   std::fflush(file) == 0;
    int error = errno;

    // Then linked in under a new name only: an existing name, or a link by that name (even to
    // nowhere), takes the next one; link never follows a link at the new name.
    bool linked = false;
    for (int attempt = 1; written && !linked && attempt <= kAttemptsPerSecond; ++attempt) {
        name = screenshotName(local, attempt);
        path = directory_.empty() ? name : directory_ + "/" + name;
        do {
            linked = ::link(temporaryPath.c_str(), path.c_str()) == 0;
        } while (!linked && errno == EINTR);
        if (!linked && errno != EEXIST) {
            break;
        }
    }
    if (written && !linked) {
        error = errno;
    }
    ::unlink(temporaryPath.c_str());
    const bool closed = (file != nullptr ? std::fclose(file) : ::close(temporary.value.fd)) == 0;
    if (!written || !linked || !closed) {
        if (linked) {
            ::unlink(path.c_str());
        }
        return failed(path, error);
    }
    std::fprintf(stderr, "Screenshot %s\n", path.c_str());
    return name;
}

}  // namespace platform::sdl
