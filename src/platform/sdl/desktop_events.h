#pragma once

// The desktop's events: key presses, typed text and game controllers' buttons into the queue of
// keys, window changes to the presenter, the close button as a request to end.

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/machine.h"
#include "platform/sdl/controllers.h"
#include "platform/sdl/desktop_clock.h"
#include "platform/sdl/presenter.h"
#include "platform/type_ahead.h"

union SDL_Event;
struct SDL_Keysym;

namespace platform::sdl {

class DesktopEvents {
  public:
    using Clock = std::chrono::steady_clock;

    // The screenshot key runs `screenshot`; `clock` tells the time and waits; new controllers
    // are watched for in `deviceFolder`.
    DesktopEvents(Presenter& presenter, std::function<void()> screenshot, DesktopClock& clock,
                  const std::filesystem::path& deviceFolder);

    // Takes the events in, fetching new ones from the desktop first unless that was done a
    // moment ago (right after a wait the desktop's events are already in).
    void take(Clock::time_point now);
    // Takes in the events already fetched.
    void takeFetched();
    // Waits until the desktop has an event or `timeout` has passed (nullopt: until an event);
    // the time it ended.
    Clock::time_point waitForEvent(std::optional<std::chrono::milliseconds> timeout);
    // Forgets every event and key not yet taken (the window they were meant for is gone).
    void dropAll();

    bool keyWaiting() const { return !keys_.empty(); }
    std::optional<KeyEvent> nextKey();
    // Whether the player asked to end (the window's close button); asks once.
    bool takeCloseRequest();
    // Whether the window is minimised or hidden, as its last event said.
    bool windowHidden() const { return windowHidden_; }
    // When a held D-pad repeats next: a wait for keys ends then.
    std::optional<Clock::time_point> nextRepeat() const { return controllers_.nextRepeat(); }
    // Whether a game controller has given a key since the start.
    bool controllerUsed() const { return controllers_.used(); }

  private:
    void handle(const SDL_Event& event);
    // The window's own keys of the strip (M the meter, T the English picture); whether the
    // press was one.
    bool takeGuideKey(const SDL_Keysym& pressed, bool repeat);
    void queue(KeyEvent key);

    Presenter& presenter_;
    std::function<void()> screenshot_;
    DesktopClock& clock_;
    Clock::time_point lastFetch_{};
    TypeAhead keys_;
    std::uint8_t lastKey_ = 0;  // the character of the last key for the game
    bool skipNextText_ = false;
    bool closeRequested_ = false;
    bool windowHidden_ = false;
    Controllers controllers_;
};

}  // namespace platform::sdl
