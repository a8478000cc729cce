#pragma once

// A key script played on a scripted machine (the simulated PC): its keys reach the keyboard and its
// end closes the run at the script's times.

#include <functional>

#include "platform/script/key_script.h"
#include "platform/scripted_machine.h"

namespace platform::script {

// Queues the script's keys and ends on `machine`; each screenshot line calls `screenshot` at its
// time, when given one.
void playScript(ScriptedMachine& machine, const KeyScript& script,
                const std::function<void(const ScriptEvent&)>& screenshot = {});

// Queues one event's keys, or its end, on `machine`; a screenshot is left to the caller.
void playEvent(ScriptedMachine& machine, const ScriptEvent& event);

}  // namespace platform::script
