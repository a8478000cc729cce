#pragma once

// The keys that a key script's text stands for: a key line's one key, a type line's characters.

#include <string>
#include <string_view>
#include <variant>

#include "platform/machine.h"
#include "platform/script/script_line.h"

namespace platform::script {

// UTF-8 text as key codes, one per character; the first character that is wrong is named.
std::variant<std::string, Failure> keyCodes(std::string_view text);

// The key a key line names: one character (even a space), or a key name.
std::variant<KeyEvent, Failure> parseKey(std::string_view text);

}  // namespace platform::script
