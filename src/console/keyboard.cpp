#include "console/keyboard.h"

#include <optional>

namespace console {

namespace {

// A poll loop that draws yields this long when nothing was typed.
constexpr std::chrono::milliseconds kIdleWait{5};

}  // namespace

Keyboard::Keyboard(platform::Machine& machine) : machine_(machine) {}

void Keyboard::watchScreen(const platform::DisplayMemory& display) {
    screen_ = &display;
    seen_ = std::make_unique<platform::DisplayMemory>(display);
    seenGeneration_ = display.generation;
}

bool Keyboard::screenChangedSinceLastLook() {
    if (screen_ == nullptr) {
        return true;
    }
    if (screen_->generation == seenGeneration_) {
        return false;
    }
    seenGeneration_ = screen_->generation;
    if (platform::samePicture(*screen_, *seen_)) {
        return false;  // drawn again as it was
    }
    *seen_ = *screen_;
    return true;
}

void Keyboard::takeTypedKeys() {
    // Keys beyond the buffer's size stay with the machine until there is room.
    while (buffer_.size() < platform::kTypeAheadLimit) {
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
        // A loop with nothing new to draw can change nothing before a key comes: it sleeps
        // until one does.
        machine_.waitForKey(screenChangedSinceLastLook()
                                ? std::optional<std::chrono::microseconds>(kIdleWait)
                                : std::nullopt);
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

platform::KeyEvent Keyboard::nextKey() {
    for (;;) {
        machine_.present();
        takeTypedKeys();
        if (!buffer_.empty()) {
            const platform::KeyEvent key = buffer_.front();
            buffer_.pop_front();
            return key;
        }
        machine_.waitForKey(std::nullopt);  // the typed line is shown: nothing else to do
    }
}

}  // namespace console
