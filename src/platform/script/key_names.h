#pragma once

// The words a key script has for keys.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace platform::script {

// The key a name stands for: space enter esc backspace tab left right up down home end pgup
// pgdn ins del f1..f12 (as the keyboard service gives them), alt+LETTER and ctrl+LETTER.
std::optional<KeyEvent> namedKey(std::string_view name);

// The names of namedKey's table in its order (f1 to f12 each), without alt+ and ctrl+: what
// the help, the man page and docs/key-scripts.md list.
std::vector<std::string_view> keyNames();

// How a script writes a key ("j", "ä", "space", "f1", "alt+x", "ctrl+c"), or nothing for a key
// it has no word for. A script line "TIME key " and the spelling gives the key back.
std::optional<std::string> keySpelling(KeyEvent key);

}  // namespace platform::script
