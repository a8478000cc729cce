#pragma once

// Text from outside (a script line, a command-line argument, a path) as a message shows it,
// so that no byte of it can move the terminal's cursor, set its title or ring its bell, nor
// turn the rest of the message around.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The text with control bytes and bytes that are not UTF-8 written as \xHH, and the
// characters that reorder or break a line (U+202E, U+2028, ...) as \uHHHH.
std::string escapedForMessage(std::string_view text);

// The same between single quotes, cut after `longest` characters.
std::string quotedForMessage(std::string_view text, std::size_t longest = 60);

}  // namespace platform
