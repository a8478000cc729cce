#pragma once

// What a window says of a replay being watched, in the viewer's language: for its title
// ("Replay", "Replay x2, lift 2 of 4, paused"; in Finnish "Uusinta ...") and the keys that
// steer it, for the help.

#include <string>

#include "platform/script/watching_machine.h"

namespace platform::script {

std::string watchingNote(const WatchState& state, bool finnish);

// One line: the watching keys.
std::string watchingKeys(bool finnish);

}  // namespace platform::script
