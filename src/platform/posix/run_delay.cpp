#include "platform/posix/run_delay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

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
    // "time on the processor, time waiting for it, times run", in nanoseconds.
    char text[96];
    const ssize_t length = ::pread(file_, text, sizeof text - 1, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    text[length] = '\0';
    char* end = nullptr;
    std::strtoull(text, &end, 10);
    char* waitingEnd = nullptr;
    const unsigned long long waiting = std::strtoull(end, &waitingEnd, 10);
    if (waitingEnd == end) {
        return std::nullopt;
    }
    return std::chrono::nanoseconds(static_cast<std::int64_t>(waiting));
}

}  // namespace platform
