/*
 * Backs the clock interface with real time, so its waits block the calling thread.
 */
#include "platform/sdl/desktop_clock.h"

#include <SDL.h>

#include <thread>

#include "platform/host.h"

namespace platform::sdl {
namespace {

class SystemClock final : public DesktopClock {
  public:
    Clock::time_point now() override { return Clock::now(); }
    void sleepUntil(Clock::time_point t) override { std::this_thread::sleep_until(t); }
    void waitForEvent(std::optional<std::chrono::milliseconds> timeout) override {
        if (timeout) {
            // With no event to fill, SDL leaves the one that ended the wait in its queue for a
            // later fetch.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout->count()));
        } else {
            SDL_WaitEvent(nullptr);
        }
    }
    std::optional<std::chrono::nanoseconds> runDelay() override { return host::threadRunDelay(); }
};

}  // namespace

DesktopClock& DesktopClock::system() {
    // Built at the first call, then shared by every caller.
    static SystemClock clock;
    return clock;
}

}  // namespace platform::sdl
