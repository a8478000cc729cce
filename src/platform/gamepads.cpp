/*
 * Turns controller buttons into the key events the game reads. Gamepads finds the pad by its id,
 * Gamepad turns positions into presses and times the repeats of held buttons, and padKey looks up
 * the key. Callers pass in the current time: nextRepeat tells when something falls due, and
 * takeRepeats, called then, returns the keys and sets the next times.
 */
#include "platform/gamepads.h"

#include <algorithm>

#include "platform/control_keys.h"

namespace platform {

namespace {

struct ButtonKey {
    PadButton button;
    std::uint8_t code;
    bool repeats;
};

// The controller's buttons as the keys of the game: the lift's two keys on either side.
constexpr std::array kButtonKeys = {
    ButtonKey{PadButton::A, 'j', false},
    ButtonKey{PadButton::LeftShoulder, 'j', false},
    ButtonKey{PadButton::LeftTrigger, 'j', false},
    ButtonKey{PadButton::B, 'k', false},
    ButtonKey{PadButton::RightShoulder, 'k', false},
    ButtonKey{PadButton::RightTrigger, 'k', false},
    ButtonKey{PadButton::Up, '+', true},
    ButtonKey{PadButton::Down, '-', true},
    ButtonKey{PadButton::Y, 'v', false},
    ButtonKey{PadButton::Start, ' ', false},
    ButtonKey{PadButton::X, ' ', false},
    ButtonKey{PadButton::Back, 'q', false},
};

// Each button has at most one row, so the first match is the only one; null means the button types
// nothing. The pointer refers to the constant table and stays valid.
const ButtonKey* buttonKey(PadButton button) {
    const auto* const found =
        std::find_if(kButtonKeys.begin(), kButtonKeys.end(),
                     [button](const ButtonKey& key) { return key.button == button; });
    return found == kButtonKeys.end() ? nullptr : &*found;
}

bool repeats(PadButton button) {
    const ButtonKey* key = buttonKey(button);
    return key != nullptr && key->repeats;
}

std::size_t indexOf(PadButton button) {
    return static_cast<std::size_t>(button);
}

}  // namespace

std::optional<KeyEvent> padKey(PadButton button, bool typingName) {
    // Tested before the table, where Start is a space: while a name is typed it has to end the
    // entry instead.
    if (button == PadButton::Start && typingName) {
        return KeyEvent{control::kEnter, 0};
    }
    const ButtonKey* key = buttonKey(button);
    if (key == nullptr) {
        return std::nullopt;
    }
    return KeyEvent{key->code, 0};
}

// True only when the button goes from up to down, so holding it gives one press. Pressing and
// releasing have separate limits, and a position that passes neither test leaves the state as it
// was.
bool Gamepad::move(PadButton button, float position, Time now) {
    const std::size_t index = indexOf(button);
    // Keeps an unknown button value from indexing past the arrays.
    if (index >= kPadButtonCount) {
        return false;
    }
    bool& down = down_[index];
    if (!down && position > kPressedAt) {
        down = true;
        repeatAt_[index] = now + kRepeatDelay;
        return true;
    }
    if (down && position < kReleasedAt) {
        down = false;
    }
    return false;
}

// Hands out one due repeat a call, lowest button first, so the caller repeats the call until it
// gets nothing.
std::optional<PadButton> Gamepad::takeRepeat(Time now) {
    for (std::size_t index = 0; index < kPadButtonCount; ++index) {
        const auto button = static_cast<PadButton>(index);
        Time& due = repeatAt_[index];
        if (down_[index] && repeats(button) && due <= now) {
            // Counting from the due time keeps the pace even when the call comes slightly late.
            // After a longer delay the missed repeats are dropped: with an interval of 100, a
            // repeat due at 500 but taken at 750 is next due at 850, not 600.
            due += kRepeatInterval;
            if (due <= now) {
                due = now + kRepeatInterval;
            }
            return button;
        }
    }
    return std::nullopt;
}

std::optional<Gamepad::Time> Gamepad::nextRepeat() const {
    std::optional<Time> next;
    for (std::size_t index = 0; index < kPadButtonCount; ++index) {
        if (down_[index] && repeats(static_cast<PadButton>(index)) &&
            (!next || repeatAt_[index] < *next)) {
            next = repeatAt_[index];
        }
    }
    return next;
}

std::optional<KeyEvent> Gamepads::move(int id, PadButton button, float position, Time now,
                                       bool typingName) {
    auto pad = std::find_if(pads_.begin(), pads_.end(),
                            [id](const auto& entry) { return entry.first == id; });
    // A pad is added at its first event, whatever that event is.
    if (pad == pads_.end()) {
        pads_.emplace_back(id, Gamepad{});
        pad = std::prev(pads_.end());
    }
    if (!pad->second.move(button, position, now)) {
        return std::nullopt;
    }
    const std::optional<KeyEvent> key = padKey(button, typingName);
    // Stays set once a press has typed a key; buttons without a key don't count.
    used_ = used_ || key.has_value();
    return key;
}

std::vector<KeyEvent> Gamepads::takeRepeats(Time now) {
    std::vector<KeyEvent> keys;
    for (auto& [id, pad] : pads_) {
        // Ends because takeRepeat moves each due time past now.
        while (const auto button = pad.takeRepeat(now)) {
            // The typing flag can be false here, since it changes only Start, which doesn't
            // repeat.
            if (const auto key = padKey(*button, false)) {
                keys.push_back(*key);
            }
        }
    }
    return keys;
}

std::optional<Gamepads::Time> Gamepads::nextRepeat() const {
    std::optional<Time> next;
    for (const auto& [id, pad] : pads_) {
        const auto due = pad.nextRepeat();
        if (due && (!next || *due < *next)) {
            next = due;
        }
    }
    return next;
}

void Gamepads::unplug(int id) {
    // Forgets the held buttons too, so a pad pulled out mid-press stops repeating. An unknown id
    // changes nothing.
    std::erase_if(pads_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform
