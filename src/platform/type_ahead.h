#pragma once

// The keys a desktop keeps typed ahead for the program, oldest first, as a PC's keyboard
// buffer does: beyond kTypeAheadLimit a key is lost.

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/machine.h"

namespace platform {

class TypeAhead {
  public:
    // Keeps the key unless the limit is reached; whether it was kept.
    bool add(KeyEvent key);
    // The oldest key, taken; nothing when none waits.
    std::optional<KeyEvent> take();
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }

  private:
    std::deque<KeyEvent> keys_;
};

}  // namespace platform
