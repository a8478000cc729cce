/*
 * Translates the two kinds of keyboard message into the terms of the shared key rules. pressOf
 * names a key that went down and keeps no state. TypedUnits turns typed characters into UTF-8 and
 * remembers half a surrogate pair between calls, so one object must see all units of a window in
 * order.
 */
#include "platform/windows/windows_keys.h"

#include <windows.h>

#include <utility>

#include "platform/windows/wide_text.h"

namespace platform::windows {

DesktopKeyPress pressOf(unsigned virtualKey, bool extended, bool ctrl, bool leftAlt, bool anyAlt) {
    static constexpr std::pair<unsigned, DesktopKey> kKeys[] = {
        {VK_BACK, DesktopKey::Backspace}, {VK_ESCAPE, DesktopKey::Escape},
        {VK_TAB, DesktopKey::Tab},        {VK_LEFT, DesktopKey::Left},
        {VK_RIGHT, DesktopKey::Right},    {VK_UP, DesktopKey::Up},
        {VK_DOWN, DesktopKey::Down},      {VK_HOME, DesktopKey::Home},
        {VK_END, DesktopKey::End},        {VK_PRIOR, DesktopKey::PageUp},
        {VK_NEXT, DesktopKey::PageDown},  {VK_INSERT, DesktopKey::Insert},
        {VK_DELETE, DesktopKey::Delete},  {VK_SNAPSHOT, DesktopKey::PrintScreen},
    };
    DesktopKeyPress press;
    press.ctrl = ctrl;
    press.leftAlt = leftAlt;
    press.anyAlt = anyAlt;
    // Windows turns the keypad's keys into the arrows and the rest while Num Lock is off, and
    // into digits (as text) while it is on.
    press.numLock = true;
    if (virtualKey == VK_RETURN) {
        press.key = extended ? DesktopKey::KeypadEnter : DesktopKey::Enter;
        return press;
    }
    for (const auto& [key, name] : kKeys) {
        if (key == virtualKey) {
            press.key = name;
            return press;
        }
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        press.key = DesktopKey::Function;
        // Function keys count from 1 (VK_F1 gives 1, VK_F12 gives 12), letters below from 0 ('A'
        // gives 0, 'Z' gives 25). Any other key leaves `key` at its default, with the modifiers
        // filled in.
        press.number = static_cast<int>(virtualKey - VK_F1) + 1;
    } else if (virtualKey >= 'A' && virtualKey <= 'Z') {
        press.key = DesktopKey::Letter;
        press.number = static_cast<int>(virtualKey - 'A');
    }
    return press;
}

std::string TypedUnits::add(wchar_t unit) {
    if (unit >= 0xD800 && unit < 0xDC00) {
        // A second first half replaces a waiting one.
        high_ = unit;
        return {};
    }
    std::wstring character;
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (high_ == 0) {
            return {};  // the second half of a pair whose first never came
        }
        // 0xD83D waits, then 0xDE00 arrives, and both go to narrow together as the one character
        // U+1F600.
        character = {high_, unit};
    } else {
        character = {unit};
    }
    // Also drops a first half that was followed by an ordinary character, so it can't join a later
    // unit.
    high_ = 0;
    return narrow(character);
}

}  // namespace platform::windows
