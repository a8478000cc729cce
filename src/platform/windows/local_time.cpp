#include <windows.h>

#include "platform/host.h"

namespace platform::host {

std::chrono::nanoseconds localTimeOfDay() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    FILETIME local{};
    SYSTEMTIME clock{};
    ::FileTimeToLocalFileTime(&now, &local);
    ::FileTimeToSystemTime(&local, &clock);
    // The part of a second below the milliseconds SYSTEMTIME keeps, in 100 ns steps.
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    using namespace std::chrono;
    return hours(clock.wHour) + minutes(clock.wMinute) + seconds(clock.wSecond) +
           nanoseconds(static_cast<long long>(ticks % 10'000'000) * 100);
}

}  // namespace platform::host
