#pragma once

// The error stop of a console service, caught.

#include <functional>

#include "console/run_time_error.h"

namespace testing_support {

// The error number that `action` stops with, or 0 when it runs through.
inline int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const console::RunTimeError& error) {
        return error.errorNumber;
    }
    return 0;
}

}  // namespace testing_support
