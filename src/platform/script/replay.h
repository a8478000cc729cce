#pragma once

// A key script played on the simulated PC: its keys reach the keyboard and its end closes the
// run at the script's times.

#include <functional>

#include "platform/headless/simulated_pc.h"
#include "platform/script/key_script.h"

namespace platform::script {

// Queues the script's keys and ends on `pc`; each screenshot line calls `screenshot` at its
// time, when given one.
void playScript(headless::SimulatedPc& pc, const KeyScript& script,
                const std::function<void(const ScriptEvent&)>& screenshot = {});

// Queues one event's keys, or its end, on `pc`; a screenshot is left to the caller.
void playEvent(headless::SimulatedPc& pc, const ScriptEvent& event);

}  // namespace platform::script
