/*
 * Turns the window's messages into keys for the game and into flags and calls for the program
 * around it. pump dispatches what waits, which runs the callbacks of windowEvents; those fill the
 * queue that nextKey empties and set the flags that the take methods read and clear. A key press
 * goes through keyDown first, and the character it makes follows as a message of its own.
 */
#include "platform/windows/win32_events.h"

#include <windows.h>

#include <cwctype>
#include <utility>

#include "platform/typed_text.h"

namespace platform::windows {
namespace {

bool keyIsDown(int key) {
    // The top bit tells whether the key was down as of the message being handled, not at this
    // instant.
    return (::GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

Win32Events::Win32Events(WindowKeys windowKeys, KeyTyped keyTyped)
    : windowKeys_(std::move(windowKeys)), keyTyped_(std::move(keyTyped)) {}

Win32Window::Events Win32Events::windowEvents() {
    return {[this](unsigned key, bool extended, bool repeat) { keyDown(key, extended, repeat); },
            [this](wchar_t unit) {
                // keyDown leaves 'M' here and the character that follows is 'm' or 'M', so it is
                // compared in upper case. The exchange clears it at the first character, matching
                // or not.
                if (std::exchange(skipCharacter_, 0) == std::towupper(unit)) {
                    return;  // the window's own key
                }
                for (const KeyEvent key : translateText(typed_.add(unit))) {
                    queue(key);
                }
            },
            [this] { closeRequested_ = true; }, [this](bool minimised) { minimised_ = minimised; },
            [this] { devicesChanged_ = true; }};
}

void Win32Events::pump() {
    MSG message{};
    // TranslateMessage only posts the character, so keyDown has run by the time it arrives.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

bool Win32Events::takeDevicesChanged() {
    return std::exchange(devicesChanged_, false);
}

bool Win32Events::takeCloseRequest() {
    return std::exchange(closeRequested_, false);
}

void Win32Events::queue(KeyEvent key) {
    if (keyTyped_) {
        keyTyped_(key);
    }
    keys_.add(key);
}

void Win32Events::keyDown(unsigned key, bool extended, bool repeat) {
    skipCharacter_ = 0;
    // M and T without Ctrl or Alt, while no key for the game waits (it may be the start of a
    // name: the letters are the name's then).
    if ((key == 'M' || key == 'T') && !keyIsDown(VK_CONTROL) && !keyIsDown(VK_MENU) &&
        keys_.empty() && windowKeys_.guideKey &&
        windowKeys_.guideKey(static_cast<char>(key), repeat)) {
        skipCharacter_ = static_cast<wchar_t>(key);
        return;
    }
    const TranslatedKey translated = translateKeyPress(
        pressOf(key, extended, keyIsDown(VK_CONTROL), keyIsDown(VK_LMENU), keyIsDown(VK_MENU)));
    // guideKey and keyTyped_ may be empty, but the three callbacks below are called unchecked and
    // must be set.
    switch (translated.meaning) {
        case KeyMeaning::Key:
            queue(translated.key);
            break;
        case KeyMeaning::ToggleFullscreen:
            windowKeys_.toggleFullscreen();
            break;
        case KeyMeaning::Screenshot:
            windowKeys_.screenshot();
            break;
        case KeyMeaning::ToggleHelp:
            windowKeys_.toggleHelp();
            break;
        case KeyMeaning::None:
            break;
    }
}

}  // namespace platform::windows
