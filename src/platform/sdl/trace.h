#pragma once

// A measurement log for the desktop benchmark: with VARSTAPUNTO_TRACE=FILE the platform
// writes one line per event, "NAME WALL_CLOCK_NS VALUE", and nothing otherwise.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform::sdl {

class Trace {
  public:
    // The log the environment asks for, or none.
    static std::unique_ptr<Trace> fromEnvironment();
    explicit Trace(std::FILE* file) : file_(file) {}
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    void event(const char* name, std::uint64_t value = 0);

  private:
    std::FILE* file_;
};

}  // namespace platform::sdl
