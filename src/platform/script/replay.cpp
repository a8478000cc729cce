/*
 * Turns each script event into an entry in the machine's own queues under the event's time,
 * screenshots directly and the rest through playEvent.
 */
#include "platform/script/replay.h"

#include <variant>

namespace platform::script {

void playScript(ScriptedMachine& machine, const KeyScript& script,
                const std::function<void(const ScriptEvent&)>& screenshot) {
    for (const ScriptEvent& event : script.events) {
        if (!std::holds_alternative<Screenshot>(event.action)) {
            playEvent(machine, event);
        } else if (screenshot) {
            // The callback is copied but the event is held by reference, so the script must
            // outlive this scheduled action.
            machine.scheduleAction(event.at, [screenshot, &event] { screenshot(event); });
        }
    }
}

void playEvent(ScriptedMachine& machine, const ScriptEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event.action)) {
        machine.queueKey(event.at, *key);
    } else if (const auto* typed = std::get_if<TypedKeys>(&event.action)) {
        machine.queueKeys(event.at, typed->keys);
    } else if (std::holds_alternative<EndOfRun>(event.action)) {
        // The end travels as an exception, thrown when the action runs, not while queuing.
        machine.scheduleAction(event.at, [] { throw CloseRequested{}; });
    }
}

}  // namespace platform::script
