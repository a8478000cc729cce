#pragma once

// A replay watched on a platform's screen, as often as the viewer starts it again: each run
// of it plays the script afresh on a simulated PC of its own (platform/script/
// watching_machine.h), on its record line's record or else on `record`, in memory, with the
// script's lifts as the places that Left and Right go to.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/lift_observer.h"
#include "platform/machine.h"
#include "platform/script/key_script.h"
#include "platform/script/watching_machine.h"

namespace replays {

struct WatchOptions {
    // The hardware hints the program finds.
    std::map<std::string, std::string> environment;
    // Real time; the steady clock when not given.
    platform::script::WatchingMachine::Stopwatch stopwatch;
    // Told of every change of what the viewer sees (paused, the speed, the lift, the end).
    std::function<void(const platform::script::WatchState&)> onState;
    // Runs as the script's last picture begins to stay.
    std::function<void()> onEnd;
    // Follows the replay's lifts (the guide's meter), when not null.
    game::LiftObserver* observer = nullptr;
};

struct Watched {
    int status = 0;        // the game's exit status in the last run
    bool stopped = false;  // the viewer stopped it before its end
};

Watched watchReplay(platform::Machine& screen, const platform::script::KeyScript& keys,
                    const std::optional<std::string>& record, const WatchOptions& options = {});

}  // namespace replays
