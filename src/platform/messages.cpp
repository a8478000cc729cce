/*
 * Joins prefix, text and line end in one string before writing, then flushes; a failed write is
 * ignored.
 */
#include "platform/messages.h"

#include <cstdio>

namespace platform {

std::string messageLine(std::string_view text) {
    std::string line(kMessagePrefix);
    line += text;
    return line;
}

void warn(std::string_view text) {
    const std::string line = messageLine(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
