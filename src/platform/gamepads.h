#pragma once

// Game controllers as the PC's keyboard: one table of buttons to keys for the window and the
// page. A button gives its key once, as it goes down; only the D-pad repeats while held, as a
// held key does. Triggers count as down past half way, with some slack on the way back so that
// a trigger resting near half way gives no stream of presses.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace platform {

// The buttons in the order of the browser's standard layout (A bottom, B right, X left, Y top).
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    Back,
    Start,
    LeftStick,
    RightStick,
    Up,
    Down,
    Left,
    Right,
    Guide,
};
inline constexpr std::size_t kPadButtonCount = 17;

// A button is down once pushed past kPressedAt, and up again below kReleasedAt.
inline constexpr float kPressedAt = 0.5F;
inline constexpr float kReleasedAt = 0.3F;
// A held D-pad repeats after kRepeatDelay, then every kRepeatInterval.
inline constexpr std::chrono::milliseconds kRepeatDelay{400};
inline constexpr std::chrono::milliseconds kRepeatInterval{100};

// The key a press of `button` gives, none for the buttons the game has no use for. Start is
// Enter while a name is being typed, and the space bar otherwise.
std::optional<KeyEvent> padKey(PadButton button, bool typingName);

// One controller's buttons: which are down, and when a held D-pad repeats.
class Gamepad {
  public:
    // On a monotonic clock, from any origin.
    using Time = std::chrono::microseconds;

    // A button's new position, 0 (up) to 1 (all the way down); whether it went down now.
    bool move(PadButton button, float position, Time now);
    // A held button whose repeat fell due by `now`, taken (the next one falls due an interval
    // later, or an interval after `now` when the wait overslept).
    std::optional<PadButton> takeRepeat(Time now);
    // When the next repeat falls due, while a button that repeats is held.
    std::optional<Time> nextRepeat() const;

  private:
    std::array<bool, kPadButtonCount> down_{};
    std::array<Time, kPadButtonCount> repeatAt_{};
};

// The controllers plugged in, by an identifier of the platform's (any of them plays).
class Gamepads {
  public:
    using Time = Gamepad::Time;

    // A button of controller `id` moved (a controller not seen before is plugged in); the key it
    // gives when it went down now.
    std::optional<KeyEvent> move(int id, PadButton button, float position, Time now,
                                 bool typingName);
    // The keys of held D-pads that fell due by `now`, in turn.
    std::vector<KeyEvent> takeRepeats(Time now);
    std::optional<Time> nextRepeat() const;
    // Controller `id` is gone: its held buttons give nothing more.
    void unplug(int id);
    // Whether a controller has given a key since the start.
    bool used() const { return used_; }

  private:
    std::vector<std::pair<int, Gamepad>> pads_;
    bool used_ = false;
};

}  // namespace platform
