/*
 * Sorts a key going down into a key for the program, a command for the window, or nothing of its
 * own. The choice goes by the key first; modifiers and Num Lock matter only for Enter, the keypad
 * and letters. An empty result leaves the press to its typed text, so a case that returns one must
 * be a press whose text may count.
 */
#include "platform/key_rules.h"

#include "platform/control_keys.h"
#include "platform/scan_codes.h"

namespace platform {
namespace {

constexpr KeyEvent character(std::uint8_t code) {
    return KeyEvent{code, 0};
}
using scan::extended;

TranslatedKey key(KeyEvent event) {
    return {KeyMeaning::Key, event};
}

}  // namespace

TranslatedKey translateKeyPress(const DesktopKeyPress& pressed) {
    const int n = pressed.number;
    switch (pressed.key) {
        case DesktopKey::PrintScreen:
            return {KeyMeaning::Screenshot, {}};
        case DesktopKey::Enter:
        case DesktopKey::KeypadEnter:
            // With Ctrl held as well, Alt+Enter is a plain Enter, code 13.
            if (pressed.anyAlt && !pressed.ctrl) {
                return {KeyMeaning::ToggleFullscreen, {}};
            }
            return key(character(control::kEnter));
        case DesktopKey::Backspace:
            return key(character(control::kBackspace));
        case DesktopKey::Escape:
            return key(character(control::kEscape));
        case DesktopKey::Tab:
            return key(character(control::kTab));
        case DesktopKey::Left:
            return key(extended(scan::kLeft));
        case DesktopKey::Right:
            return key(extended(scan::kRight));
        case DesktopKey::Up:
            return key(extended(scan::kUp));
        case DesktopKey::Down:
            return key(extended(scan::kDown));
        case DesktopKey::Home:
            return key(extended(scan::kHome));
        case DesktopKey::End:
            return key(extended(scan::kEnd));
        case DesktopKey::PageUp:
            return key(extended(scan::kPageUp));
        case DesktopKey::PageDown:
            return key(extended(scan::kPageDown));
        case DesktopKey::Insert:
            return key(extended(scan::kInsert));
        case DesktopKey::Delete:
            return key(extended(scan::kDelete));
        case DesktopKey::Function:
            if (n == 1) {
                return {KeyMeaning::ToggleHelp, {}};
            }
            return n >= 2 && n <= 12 ? key(extended(scan::functionKey(n))) : TranslatedKey{};
        case DesktopKey::Keypad: {
            // The keypad's second meanings, while Num Lock is off.
            static constexpr std::uint8_t kSecond[] = {
                scan::kInsert, scan::kEnd,  scan::kDown, scan::kPageDown, scan::kLeft,   0,
                scan::kRight,  scan::kHome, scan::kUp,   scan::kPageUp,   scan::kDelete,
            };
            // The keypad number is the index: 7 gives Home and 10 gives Delete. The 0 at 5 marks a
            // key without a second meaning. The range tests must come before the table is read.
            if (pressed.numLock || n < 0 || n > 10 || kSecond[n] == 0) {
                return {};
            }
            return key(extended(kSecond[n]));
        }
        case DesktopKey::Letter:
            // Also guards the index into the scan code table below.
            if (n < 0 || n > 25) {
                return {};
            }
            // Ctrl and Alt together stand for AltGr on some desktops: the text decides then.
            if (pressed.ctrl && !pressed.anyAlt) {
                // Counts from 1, so Ctrl+C, number 2, gives code 3 and Ctrl+Z gives 26.
                return key(character(static_cast<std::uint8_t>(n + 1)));
            }
            // Only the left Alt counts here: a letter with just the right Alt falls through to its
            // text, as AltGr needs on layouts that type characters with it.
            if (pressed.leftAlt && !pressed.ctrl) {
                return key(extended(scan::kLetters[static_cast<std::size_t>(n)]));
            }
            return {};
        case DesktopKey::Other:
            break;
    }
    return {};
}

}  // namespace platform
