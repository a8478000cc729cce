#pragma once

// The program's messages to whoever runs it, on standard error: each one line, after the
// program's name.

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kMessagePrefix = "varstapunto: ";

// "varstapunto: " and `text`, without a line end.
std::string messageLine(std::string_view text);

// Writes "varstapunto: TEXT" and a line end on standard error, in one write.
void warn(std::string_view text);

}  // namespace platform
