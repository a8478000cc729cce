/*
 * Turns a key script's events into keys queued and actions scheduled on the simulated PC, each for
 * the event's own time.
 */
#include "platform/script/replay.h"

#include <variant>

namespace platform::script {

void playScript(headless::SimulatedPc& pc, const KeyScript& script,
                const std::function<void(const ScriptEvent&)>& screenshot) {
    for (const ScriptEvent& event : script.events) {
        if (!std::holds_alternative<Screenshot>(event.action)) {
            playEvent(pc, event);
        } else if (screenshot) {
            // The action holds its own copy of the callback but only a reference to the event, so
            // the script must outlive the actions scheduled on the PC.
            pc.scheduleAction(event.at, [screenshot, &event] { screenshot(event); });
        }
    }
}

void playEvent(headless::SimulatedPc& pc, const ScriptEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event.action)) {
        pc.queueKey(event.at, *key);
    } else if (const auto* typed = std::get_if<TypedKeys>(&event.action)) {
        pc.queueKeys(event.at, typed->keys);
    } else if (std::holds_alternative<EndOfRun>(event.action)) {
        pc.scheduleAction(event.at, [] { throw CloseRequested{}; });
    }
}

}  // namespace platform::script
