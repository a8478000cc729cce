/*
 * Reads how long the calling thread has waited for a processor from the kernel's schedstat text.
 * threadRunDelay keeps one RunDelay for each thread, whose descriptor stays open and is read again
 * from offset 0 on each call, and parseRunDelay takes the second number of the text. A failure to
 * open, read or parse gives an empty optional, so it can't be taken for a wait of zero.
 */
#include "platform/posix/run_delay.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/host.h"

namespace platform {
namespace {

// The number that starts `text` after its blanks, and the text after it.
std::optional<std::uint64_t> takeNumber(std::string_view& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    // from_chars skips no blanks, so without this the second number, which follows a space, would
    // not parse.
    text.remove_prefix(start);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<std::chrono::nanoseconds> parseRunDelay(std::string_view schedstat) {
    if (!takeNumber(schedstat)) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> waiting = takeNumber(schedstat);
    // A larger count would turn negative in the cast to the signed type.
    if (!waiting ||
        *waiting > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return std::chrono::nanoseconds(static_cast<std::int64_t>(*waiting));
}

// thread-self is resolved when the file is opened, so the descriptor keeps telling of the thread
// that built the object.
RunDelay::RunDelay() : file_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}

RunDelay::~RunDelay() {
    if (file_ >= 0) {
        ::close(file_);
    }
}

std::optional<std::chrono::nanoseconds> RunDelay::read() const {
    if (file_ < 0) {
        return std::nullopt;
    }
    char text[96];
    const ssize_t length = ::pread(file_, text, sizeof text, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    return parseRunDelay(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace platform

namespace platform::host {

std::optional<std::chrono::nanoseconds> threadRunDelay() {
    thread_local const RunDelay delay;
    return delay.read();
}

}  // namespace platform::host
