#pragma once

#include <string>

namespace console {

// A string of 8-bit characters of code page 437, compared exactly.
using Text = std::string;

}  // namespace console
