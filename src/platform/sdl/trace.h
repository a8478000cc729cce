#pragma once

// A measurement log for the desktop benchmark: with VARSTAPUNTO_TRACE=FILE the platform
// writes one line per event, "NAME WALL_CLOCK_NS VALUE", and nothing otherwise.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/session_observer.h"

namespace platform::sdl {

class Trace : public SessionObserver {
  public:
    // The log the environment asks for, or none.
    static std::unique_ptr<Trace> fromEnvironment();
    explicit Trace(std::FILE* file) : file_(file) {}
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace() override;

    void started() override { event("start"); }
    void presented() override { event("present"); }
    void modeShown(VideoMode mode) override { event("mode", static_cast<std::uint64_t>(mode)); }
    void changeSeen(std::uint64_t generation) override { event("change", generation); }
    void pictureShown(std::uint64_t generation) override { event("shown", generation); }
    void tickWait(std::uint32_t tick) override { event("tickwait", tick); }
    void keyWaitStarted(std::uint64_t generation) override { event("wait", generation); }
    void keyTaken(KeyEvent key) override { event("key", key.code); }
    void finished(int exitStatus) override {
        event("finish", static_cast<std::uint64_t>(exitStatus));
    }

  private:
    void event(const char* name, std::uint64_t value = 0);

    std::FILE* file_;
};

}  // namespace platform::sdl
