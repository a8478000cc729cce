/*
 * Opens the log that VARSTAPUNTO_TRACE names and writes each event to it with the wall clock time;
 * the object owns the stream and closes it at its end.
 */
#include "platform/sdl/trace.h"

#include <cinttypes>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/host.h"

namespace platform::sdl {

std::unique_ptr<Trace> Trace::fromEnvironment() {
    const auto path = host::environmentVariable("VARSTAPUNTO_TRACE");
    // An empty value counts as unset.
    if (!path || path->empty()) {
        return nullptr;
    }
    std::FILE* file = std::fopen(path->c_str(), "w");
    if (file == nullptr) {
        throw std::runtime_error("cannot write the trace " + *path);
    }
    return std::make_unique<Trace>(file);
}

Trace::~Trace() {
    std::fclose(file_);
}

void Trace::event(const char* name, std::uint64_t value) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Joined into one count: 2 s and 5 ns give 2000000005.
    const std::uint64_t ns = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
                             static_cast<std::uint64_t>(now.tv_nsec);
    std::fprintf(file_, "%s %" PRIu64 " %" PRIu64 "\n", name, ns, value);
}

}  // namespace platform::sdl
