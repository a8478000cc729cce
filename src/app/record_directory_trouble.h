#pragma once

// What stands in the way of the record file's directory, and what will help.

#include <optional>
#include <string>

#include "app/hint_words.h"
#include "app/record_place.h"

namespace app {

// Why the directory of the record file can't be used (missing, a link that leads nowhere or
// round in a loop, not a directory, closed to the player), with what will help; nothing when
// it is a directory that the player may search.
std::optional<std::string> directoryTrouble(const RecordPlace& place, const HintWords& words);

}  // namespace app
