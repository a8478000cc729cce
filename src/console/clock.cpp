/*
 * Each reading leaves its tick behind, and the wait sleeps until the machine's count differs from
 * it.
 */
#include "console/clock.h"

namespace console {

double Clock::read() {
    machine_.consoleOperation();
    keyboard_.noteClockRead();
    lastTick_ = machine_.tickCount();
    return static_cast<double>(lastTick_) * platform::kTickSeconds;
}

void Clock::waitForNextTick() {
    machine_.consoleOperation();
    // Any difference ends the wait, the restart at midnight included.
    while (machine_.tickCount() == lastTick_) {
        machine_.sleepUntilTickAfter(lastTick_);
    }
}

}  // namespace console
