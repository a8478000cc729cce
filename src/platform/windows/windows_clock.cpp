/*
 * Waits on the thread's message queue with a timeout, and asks the system for its 1 ms timer
 * period only while pacing is on.
 */
#include "platform/windows/windows_clock.h"

#include <windows.h>

#include <chrono>
#include <cmath>

namespace platform::windows {

void WindowsClock::waitUntil(std::optional<Clock::time_point> until) {
    DWORD milliseconds = INFINITE;
    if (until) {
        const auto left = std::chrono::duration<double, std::milli>(*until - now()).count();
        // Rounded up, so that 0.3 ms left waits 1 ms instead of returning at once and spinning; a
        // time already past waits 0.
        milliseconds = left <= 0 ? 0 : static_cast<DWORD>(std::ceil(left));
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

void WindowsClock::pace(bool on) {
    // Acts on a change alone, so that each timeBeginPeriod gets one timeEndPeriod.
    if (on != pacing_) {
        pacing_ = on;
        if (on) {
            ::timeBeginPeriod(1);
        } else {
            ::timeEndPeriod(1);
        }
    }
}

}  // namespace platform::windows
