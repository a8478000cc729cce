/*
 * Queues key events first in, first out; a full queue refuses the new key and keeps those waiting.
 */
#include "platform/type_ahead.h"

namespace platform {

bool TypeAhead::add(KeyEvent key) {
    if (keys_.size() >= kTypeAheadLimit) {
        return false;
    }
    keys_.push_back(key);
    return true;
}

std::optional<KeyEvent> TypeAhead::take() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace platform
