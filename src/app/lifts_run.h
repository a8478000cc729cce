#pragma once

// The lifts of a key script, listed (--lifts), and one of them picked for --watch --lift.

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// Prints the lifts of the script --lifts names; the exit status.
int runLifts(const Options& options);

// The key script of lift `number` of the script `text` (named `name` in messages) played on
// `record` when it has no record line; nothing, after a message, when there is no such lift.
std::optional<std::string> oneLiftOf(const std::string& name, const std::string& text,
                                     const std::optional<std::string>& record, int number);

}  // namespace app
