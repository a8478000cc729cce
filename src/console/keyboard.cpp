#include "console/keyboard.h"

namespace console {

namespace {

// A poll loop without clock pacing yields this long when nothing was typed.
constexpr std::chrono::milliseconds kIdleWait{5};
// How long one wait of waitKey may sleep before it shows the screen again.
constexpr std::chrono::milliseconds kKeyWait{100};

}  // namespace

Keyboard::Keyboard(platform::Machine& machine) : machine_(machine) {}

void Keyboard::takeTypedKeys() {
    // Keys beyond the capacity stay with the machine until there is room.
    while (buffer_.size() < kCapacity) {
        auto key = machine_.pollKey();
        if (!key) {
            break;
        }
        buffer_.push_back(*key);
    }
}

Text Keyboard::readKey() {
    machine_.consoleOperation();
    machine_.present();
    takeTypedKeys();
    if (buffer_.empty() && !clockReadSincePoll_) {
        machine_.waitForKey(kIdleWait);
        takeTypedKeys();
    }
    clockReadSincePoll_ = false;
    if (buffer_.empty()) {
        return {};
    }
    const platform::KeyEvent key = buffer_.front();
    buffer_.pop_front();
    if (key.code == 0) {
        return Text{'\0', static_cast<char>(key.scan)};
    }
    return Text(1, static_cast<char>(key.code));
}

platform::KeyEvent Keyboard::waitKey() {
    machine_.consoleOperation();
    return nextKey();
}

platform::KeyEvent Keyboard::nextKey() {
    for (;;) {
        machine_.present();
        takeTypedKeys();
        if (!buffer_.empty()) {
            const platform::KeyEvent key = buffer_.front();
            buffer_.pop_front();
            return key;
        }
        machine_.waitForKey(kKeyWait);
    }
}

}  // namespace console
