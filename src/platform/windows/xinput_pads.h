#pragma once

// Game controllers on Windows through XInput, loaded at run time (xinput1_4, else 1_3, else
// 9_1_0: the .exe needs no DLL beyond the system's own), as the PC's keys by the one table of
// platform/gamepads.h. XInput's four slots are scanned at the start and whenever Windows says
// its devices changed; only a connected controller is looked at as the program runs, as on
// Linux.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gamepads.h"
#include "platform/machine.h"

namespace platform::windows {

// One XInput controller's state: its buttons (XINPUT_GAMEPAD_* bits) and triggers (0 to 255).
struct XInputState {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
};

// The state of the controller in slot 0 to 3; nothing when none is connected there.
using XInputSource = std::function<std::optional<XInputState>(int slot)>;

// XInput of the system, loaded now; nothing when Windows has none of its DLLs.
std::optional<XInputSource> systemXInput();

class XInputPads {
  public:
    using Time = Gamepads::Time;
    static constexpr int kSlots = 4;

    explicit XInputPads(std::optional<XInputSource> source);

    // Looks at every slot again (at the start, and when Windows says its devices changed); the
    // keys of the controllers connected before (a button held by one just found is no press).
    std::vector<KeyEvent> rescan(Time now, bool typingName);
    // Looks at the connected controllers; the keys their buttons and D-pads give, in turn.
    std::vector<KeyEvent> look(Time now, bool typingName);
    // Whether any controller is connected (only then is it worth a look).
    bool connected() const;
    // When a held D-pad repeats next.
    std::optional<Time> nextRepeat() const { return pads_.nextRepeat(); }
    // Whether a controller has given a key since the start.
    bool used() const { return pads_.used(); }

  private:
    void lookAt(int slot, Time now, bool typingName, std::vector<KeyEvent>& keys);

    std::optional<XInputSource> source_;
    std::array<bool, kSlots> connected_{};
    Gamepads pads_;
};

}  // namespace platform::windows
