#pragma once

// Game controllers in the window: SDL's game controller events as the PC's keys (the table of
// platform/gamepads.h). Controllers plugged in before the start and after it play alike, any
// number at once; one unplugged gives nothing more, and the keys it gave stay. The program
// looks at them itself (SDL's automatic look would keep an idle window awake every millisecond),
// and with none plugged in only when a device appears in the folder of input devices.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/gamepads.h"
#include "platform/machine.h"
#include "platform/sdl/device_watch.h"

namespace platform::sdl {

class Controllers {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts SDL's game controllers (after the video); without them the window has none. New
    // ones are watched for in `deviceFolder` (/dev/input).
    explicit Controllers(const std::filesystem::path& deviceFolder);
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;
    ~Controllers();

    // Looks at the controllers: their events join the desktop's. SDL would look every
    // millisecond of a wait while one is plugged in; the program does, less often.
    void look(Clock::time_point now);
    // How long a wait at `now` may last before the next look: a fraction of a display refresh
    // while a controller is in use, longer when it rests; with none plugged in, no end (a
    // device appearing ends the wait) but for a few seconds after a device appeared, while
    // SDL gets to know it (every few seconds when the devices can't be watched); none when
    // SDL has no controllers.
    std::optional<std::chrono::milliseconds> lookInterval(Clock::time_point now) const;

    // Whether `event` is one of the controllers'.
    static bool isControllerEvent(const SDL_Event& event);
    // Takes in a controller's event; the key it gives. `typingName`: the game takes a typed
    // name now (Start ends it).
    std::optional<KeyEvent> handle(const SDL_Event& event, Clock::time_point now, bool typingName);
    // The keys of held D-pads that fell due by `now`.
    std::vector<KeyEvent> takeRepeats(Clock::time_point now);
    // When the next of them falls due, while a D-pad is held.
    std::optional<Clock::time_point> nextRepeat() const;
    // Whether a controller has given a key since the start.
    bool used() const { return pads_.used(); }

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);

    bool started_ = false;
    Clock::time_point lastUse_{};                  // a controller's last event
    std::atomic<bool> deviceAppeared_ = false;     // told by the watch's thread
    std::optional<Clock::time_point> appearedAt_;  // as the program saw it
    std::optional<DeviceWatch> watch_;
    std::vector<SDL_GameController*> open_;
    Gamepads pads_;
};

}  // namespace platform::sdl
