#pragma once

// A measurement log for the desktop benchmark: with VARSTAPUNTO_TRACE=FILE the platform
// writes one line per event, "NAME WALL_CLOCK_NS VALUE", and nothing otherwise.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/display_memory.h"
#include "platform/machine.h"

namespace platform::sdl {

class Trace {
  public:
    // The log the environment asks for, or none.
    static std::unique_ptr<Trace> fromEnvironment();
    explicit Trace(std::FILE* file) : file_(file) {}
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // The desktop is open.
    void started() { event("start"); }
    void presented() { event("present"); }
    // The window shows a screen of a mode other than the last one it showed.
    void modeShown(VideoMode mode) { event("mode", static_cast<std::uint64_t>(mode)); }
    // A change of the screen memory is seen for the first time, and when it is on the window.
    void changeSeen(std::uint64_t generation) { event("change", generation); }
    void pictureShown(std::uint64_t generation) { event("shown", generation); }
    // A wait for the tick count to move on from `tick`.
    void tickWait(std::uint32_t tick) { event("tickwait", tick); }
    // A wait for a key begins on the screen memory of this generation (0: none attached).
    void keyWaitStarted(std::uint64_t generation) { event("wait", generation); }
    void keyTaken(KeyEvent key) { event("key", key.code); }
    void finished(int exitStatus) { event("finish", static_cast<std::uint64_t>(exitStatus)); }

  private:
    void event(const char* name, std::uint64_t value = 0);

    std::FILE* file_;
};

}  // namespace platform::sdl
