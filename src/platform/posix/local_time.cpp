/*
 * Builds the local time of day from one reading of the real-time clock.
 */
#include <algorithm>
#include <ctime>

#include "platform/host.h"

namespace platform::host {

std::chrono::nanoseconds localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    using namespace std::chrono;
    // A leap second's 60 counts as 59, keeping the sum below 24 hours.
    return hours(local.tm_hour) + minutes(local.tm_min) + seconds(std::min(local.tm_sec, 59)) +
           nanoseconds(now.tv_nsec);
}

}  // namespace platform::host
