#pragma once

// What happens in a desktop session, told to whoever keeps a record of it (the benchmark's
// trace, the key recorder). Each observer overrides what it needs.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_memory.h"
#include "platform/machine.h"

namespace platform::sdl {

class SessionObserver {
  public:
    virtual ~SessionObserver() = default;

    // The desktop is open.
    virtual void started() {}
    virtual void consoleOperation() {}
    virtual void presented() {}
    // The window shows a screen of a mode other than the last one it showed.
    virtual void modeShown(VideoMode) {}
    // A change of the screen memory is seen for the first time, and when it is on the window.
    virtual void changeSeen(std::uint64_t /*generation*/) {}
    virtual void pictureShown(std::uint64_t /*generation*/) {}
    // A wait for the tick count to move on from `tick`.
    virtual void tickWait(std::uint32_t /*tick*/) {}
    // A wait for a key begins on the screen memory of this generation (0: none attached) ...
    virtual void keyWaitStarted(std::uint64_t /*generation*/) {}
    // ... and ends after `limit`, or after `keyAfter` when a key came.
    virtual void keyWaitEnded(std::chrono::microseconds /*limit*/,
                              std::optional<std::chrono::nanoseconds> /*keyAfter*/) {}
    virtual void keyTaken(KeyEvent) {}
    virtual void screenshotTaken(const std::string& /*name*/) {}
    // The player closed the window: the program ends at once.
    virtual void closed() {}
    virtual void finished(int /*exitStatus*/) {}
};

// The observers of a session, each told of every event in the order they were added.
class SessionObservers {
  public:
    void add(std::unique_ptr<SessionObserver> observer) {
        observers_.push_back(std::move(observer));
    }

    template <typename... Parameters, typename... Arguments>
    void notify(void (SessionObserver::*event)(Parameters...), Arguments&&... arguments) {
        for (const auto& observer : observers_) {
            ((*observer).*event)(arguments...);
        }
    }

  private:
    std::vector<std::unique_ptr<SessionObserver>> observers_;
};

}  // namespace platform::sdl
