#include "platform/script/replay.h"

#include <utility>

namespace platform::script {

void playScript(headless::SimulatedPc& pc, KeyScript& script,
                const std::function<void(const ScriptEvent&)>& screenshot) {
    for (ScriptEvent& event : script.events) {
        if (const auto* key = std::get_if<KeyEvent>(&event.action)) {
            pc.queueKey(event.at, *key);
        } else if (auto* typed = std::get_if<TypedKeys>(&event.action)) {
            pc.queueKeys(event.at, std::move(typed->keys));
        } else if (std::holds_alternative<Screenshot>(event.action)) {
            if (screenshot) {
                pc.scheduleAction(event.at, [screenshot, &event] { screenshot(event); });
            }
        } else {
            pc.scheduleAction(event.at, [] { throw CloseRequested{}; });
        }
    }
}

}  // namespace platform::script
