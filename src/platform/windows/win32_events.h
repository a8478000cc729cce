#pragma once

// The Win32 window's messages as the machine takes them: the game's keys kept typed ahead
// (within the limit every desktop shares), the window's own keys handed on (full screen,
// screenshot, help, the guide's M and T), whether it is minimised and whether the player asked to
// close it.

#include <functional>
#include <optional>

#include "platform/machine.h"
#include "platform/type_ahead.h"
#include "platform/windows/win32_window.h"
#include "platform/windows/windows_keys.h"

namespace platform::windows {

class Win32Events {
  public:
    struct WindowKeys {
        std::function<void()> toggleFullscreen;
        std::function<void()> screenshot;
        std::function<void()> toggleHelp;
        // A letter's key ('M', 'T') the window may take for itself (true: taken, and its
        // character goes nowhere); `repeat` when it is held down.
        std::function<bool(char letter, bool repeat)> guideKey;
    };
    // Told of every key the game gets, as it is typed.
    using KeyTyped = std::function<void(KeyEvent)>;

    Win32Events(WindowKeys windowKeys, KeyTyped keyTyped);

    // What the window calls on its messages (it must not outlive this).
    Win32Window::Events windowEvents();

    // Takes the window's messages waiting now.
    static void pump();
    std::optional<KeyEvent> nextKey() { return keys_.take(); }
    bool keyWaiting() const { return !keys_.empty(); }
    // Whether the player asked to close the window since the last look.
    bool takeCloseRequest();
    bool minimised() const { return minimised_; }
    // Whether Windows said its devices changed since the last look.
    bool takeDevicesChanged();
    // A key of a game controller's, kept as a typed one is.
    void queue(KeyEvent key);

  private:
    void keyDown(unsigned key, bool extended, bool repeat);

    WindowKeys windowKeys_;
    KeyTyped keyTyped_;
    TypedUnits typed_;
    TypeAhead keys_;
    wchar_t skipCharacter_ = 0;  // the character of a key the window took, coming next
    bool closeRequested_ = false;
    bool minimised_ = false;
    bool devicesChanged_ = false;
};

}  // namespace platform::windows
