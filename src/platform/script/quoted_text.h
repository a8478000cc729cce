#pragma once

#include <string>
#include <string_view>

namespace platform::script {

// Text from a script as a message shows it: between single quotes, with control bytes and
// bytes that are not UTF-8 written as \xHH, and cut after 60 characters.
std::string quotedForMessage(std::string_view text);

}  // namespace platform::script
