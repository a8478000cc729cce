/*
 * Polls XInput controllers and turns their buttons and triggers into key events through the shared
 * pads_ object. systemXInput() yields a source function that calls into a loaded DLL; with no
 * source, every slot reads as empty. rescan() asks all the slots, so it has to run before look()
 * can find anything: look() asks only the slots already marked connected, then adds the repeats
 * that are due. Both go through lookAt(), which keeps connected_ in step with the source's
 * answers.
 */
#include "platform/windows/xinput_pads.h"

#include <windows.h>
// After windows.h, which it needs.
#include <xinput.h>

#include <algorithm>
#include <utility>

namespace platform::windows {
namespace {

struct ButtonBit {
    std::uint16_t bit;
    PadButton button;
};

// The order here is the order in which one look hands the buttons on, and so that of their keys.
constexpr ButtonBit kButtons[] = {
    {XINPUT_GAMEPAD_A, PadButton::A},
    {XINPUT_GAMEPAD_B, PadButton::B},
    {XINPUT_GAMEPAD_X, PadButton::X},
    {XINPUT_GAMEPAD_Y, PadButton::Y},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
    {XINPUT_GAMEPAD_BACK, PadButton::Back},
    {XINPUT_GAMEPAD_START, PadButton::Start},
    {XINPUT_GAMEPAD_LEFT_THUMB, PadButton::LeftStick},
    {XINPUT_GAMEPAD_RIGHT_THUMB, PadButton::RightStick},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::Up},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::Down},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::Left},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::Right},
};

using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

}  // namespace

std::optional<XInputSource> systemXInput() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        // Only from the system's own directory: never a DLL of that name planted beside us.
        if (HMODULE library = ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            // Through void (*)(): the one cast of GetProcAddress's answer that GCC lets be.
            const auto getState = reinterpret_cast<GetState>(
                reinterpret_cast<void (*)()>(::GetProcAddress(library, "XInputGetState")));
            // A DLL without the function is let go, and the next name gets its turn.
            if (getState == nullptr) {
                ::FreeLibrary(library);
                continue;
            }
            // The library stays loaded, because the returned function calls into it for as long as
            // it lives.
            return XInputSource([getState](int slot) -> std::optional<XInputState> {
                XINPUT_STATE state{};
                if (getState(static_cast<DWORD>(slot), &state) != ERROR_SUCCESS) {
                    return std::nullopt;
                }
                return XInputState{state.Gamepad.wButtons, state.Gamepad.bLeftTrigger,
                                   state.Gamepad.bRightTrigger};
            });
        }
    }
    return std::nullopt;
}

XInputPads::XInputPads(std::optional<XInputSource> source) : source_(std::move(source)) {}

bool XInputPads::connected() const {
    return std::ranges::any_of(connected_, [](bool slot) { return slot; });
}

std::vector<KeyEvent> XInputPads::rescan(Time now, bool typingName) {
    std::vector<KeyEvent> keys;
    for (int slot = 0; slot < kSlots; ++slot) {
        // A controller found here now may already hold a button: that is no press.
        std::vector<KeyEvent> found;
        // Read before lookAt(), which overwrites the flag.
        const bool was = connected_[static_cast<std::size_t>(slot)];
        // A newly found controller's state still reaches pads_; only the keys it gave are dropped.
        lookAt(slot, now, typingName, found);
        if (was) {
            keys.insert(keys.end(), found.begin(), found.end());
        }
    }
    return keys;
}

std::vector<KeyEvent> XInputPads::look(Time now, bool typingName) {
    std::vector<KeyEvent> keys;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (connected_[static_cast<std::size_t>(slot)]) {
            lookAt(slot, now, typingName, keys);
        }
    }
    // Taken after the moves, so pads_ has already been told of a direction released in this look.
    for (const KeyEvent key : pads_.takeRepeats(now)) {
        keys.push_back(key);
    }
    return keys;
}

void XInputPads::lookAt(int slot, Time now, bool typingName, std::vector<KeyEvent>& keys) {
    const auto state = source_ ? (*source_)(slot) : std::nullopt;
    auto& connected = connected_[static_cast<std::size_t>(slot)];
    if (!state) {
        // Unplugged once, on the change from connected to gone; a slot that stays empty does
        // nothing.
        if (connected) {
            pads_.unplug(slot);
            connected = false;
        }
        return;
    }
    connected = true;
    const auto move = [&](PadButton button, float position) {
        if (const auto key = pads_.move(slot, button, position, now, typingName)) {
            keys.push_back(*key);
        }
    };
    // Every button is passed on at each look, held or not, so pads_ has to tell a new press from
    // one that goes on.
    for (const ButtonBit& entry : kButtons) {
        move(entry.button, (state->buttons & entry.bit) != 0 ? 1.0F : 0.0F);
    }
    // Scales 0 to 255 to 0.0 to 1.0: a reading of 51 becomes 0.2.
    move(PadButton::LeftTrigger, static_cast<float>(state->leftTrigger) / 255.0F);
    move(PadButton::RightTrigger, static_cast<float>(state->rightTrigger) / 255.0F);
}

}  // namespace platform::windows
