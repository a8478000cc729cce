#include "platform/sdl/screenshots.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>

#include "platform/host.h"
#include "platform/messages.h"
#include "platform/png_file.h"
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
    std::string name = screenshotName(local, 1);
    std::string path = directory_.empty() ? name : directory_ + "/" + name;
    const auto failed = [](const std::string& what,
                           const std::string& reason) -> std::optional<std::string> {
        warn("cannot write the screenshot " + what + ": " + reason);
        return std::nullopt;
    };
    // Written whole into a temporary file first, so that no viewer (or a test) ever opens a
    // shot that is still being written.
    const auto temporary = host::createTemporaryFile(path);
    if (const auto* refusal = std::get_if<std::string>(&temporary)) {
        return failed(path, *refusal);
    }
    const auto& written = std::get<host::TemporaryFile>(temporary);
    errno = 0;
    if (!png::writePng(written.file, imageAsSeen(renderScreen(display))) ||
        std::fflush(written.file) != 0) {
        const std::string reason = std::strerror(errno != 0 ? errno : EIO);
        host::discardTemporaryFile(written);
        return failed(path, reason);
    }
    // Then moved, still open and held, to a free name only: an existing name, or a link by
    // that name (even to nowhere), takes the next one.
    host::FreeNameMove moved{true, {}};
    for (int attempt = 1; moved.taken && attempt <= kAttemptsPerSecond; ++attempt) {
        name = screenshotName(local, attempt);
        path = directory_.empty() ? name : directory_ + "/" + name;
        moved = host::moveToFreeName(written.path, path);
    }
    if (!moved.moved()) {
        host::discardTemporaryFile(written);
        return failed(path, moved.taken ? std::strerror(EEXIST) : moved.refusal);
    }
    if (std::fclose(written.file) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(path.c_str());
        return failed(path, reason);
    }
    std::fprintf(stderr, "Screenshot %s\n", path.c_str());
    return name;
}

}  // namespace platform::sdl
