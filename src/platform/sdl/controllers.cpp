#include "platform/sdl/controllers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/messages.h"

namespace platform::sdl {
namespace {

// SDL's buttons in the standard layout's names.
std::optional<PadButton> padButton(Uint8 button) {
    static constexpr std::array<std::pair<SDL_GameControllerButton, PadButton>, 15> kButtons = {{
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
    }};
    for (const auto& [sdl, pad] : kButtons) {
        if (sdl == button) {
            return pad;
        }
    }
    // Buttons outside the table, such as paddles and the touchpad's, give no key.
    return std::nullopt;
}

// While a controller is in use, a look this often: a press waits half a display refresh at
// most. Left alone for a while, less often: the first press after a rest waits a little longer.
// Without one, a look for one plugged in: for a while after a device appeared (SDL may hear
// of it a little after the node appears), or as often as SDL's own when devices can't be
// watched.
constexpr std::chrono::milliseconds kLookInterval{8};
constexpr std::chrono::milliseconds kRestingLookInterval{50};
constexpr std::chrono::seconds kInUseFor{10};
constexpr std::chrono::milliseconds kAppearingInterval{100};
constexpr std::chrono::seconds kAppearingFor{3};
constexpr std::chrono::milliseconds kPluggingInInterval{3000};

// Gamepads takes times as plain durations, so they are counted from the clock's epoch;
// nextRepeat() turns them back the same way.
Gamepads::Time padTime(Controllers::Clock::time_point now) {
    return std::chrono::duration_cast<Gamepads::Time>(now.time_since_epoch());
}

}  // namespace

Controllers::Controllers(const std::filesystem::path& deviceFolder) {
    // A desktop without them still plays on the keyboard; the player is told why the controller
    // does nothing.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        warn(std::string("game controllers can't be used: ") + SDL_GetError());
        return;
    }
    started_ = true;
    // The watch's thread ends the window's wait with an event of no meaning but that.
    const Uint32 wakeUp = SDL_RegisterEvents(1);
    watch_.emplace(deviceFolder, [this, wakeUp] {
        deviceAppeared_ = true;
        SDL_Event event{};
        event.type = wakeUp;
        if (wakeUp != static_cast<Uint32>(-1) && SDL_PushEvent(&event) < 0) {
            warn(std::string("a new game controller waits for the next event: ") + SDL_GetError());
        }
    });
    // Those plugged in before the start play from the first key on.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) == SDL_TRUE) {
            open(index);
        }
    }
}

Controllers::~Controllers() {
    watch_.reset();
    for (SDL_GameController* controller : open_) {
        SDL_GameControllerClose(controller);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void Controllers::look(Clock::time_point now) {
    if (deviceAppeared_.exchange(false)) {
        appearedAt_ = now;
    }
    if (started_) {
        SDL_GameControllerUpdate();
    }
}

std::optional<std::chrono::milliseconds> Controllers::lookInterval(Clock::time_point now) const {
    if (!started_) {
        return std::nullopt;
    }
    if (open_.empty()) {
        if (!watch_ || !watch_->watching()) {
            return kPluggingInInterval;
        }
        if (appearedAt_ && now - *appearedAt_ < kAppearingFor) {
            return kAppearingInterval;
        }
        return std::nullopt;
    }
    return now - lastUse_ < kInUseFor ? kLookInterval : kRestingLookInterval;
}

bool Controllers::isControllerEvent(const SDL_Event& event) {
    // Relies on SDL numbering its controller events in one run. Touchpad and sensor events lie
    // within it too, though handle() makes no key of them.
    return event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERSENSORUPDATE;
}

void Controllers::open(int deviceIndex) {
    // A device index can shift as devices come and go; the instance ID stays with a controller
    // while it is plugged in, so it shows whether this one is open.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SDL_GameControllerFromInstanceID(id) != nullptr) {
        return;  // the event of a controller opened already
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        open_.push_back(controller);
    } else {
        warn(std::string("a game controller can't be used: ") + SDL_GetError());
    }
}

void Controllers::close(SDL_JoystickID id) {
    // Done for any ID, also one whose controller could not be opened.
    pads_.unplug(id);
    // SDL still finds a removed controller by its ID until its handle is closed.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
    const auto found = std::find(open_.begin(), open_.end(), controller);
    if (controller != nullptr && found != open_.end()) {
        SDL_GameControllerClose(controller);
        open_.erase(found);
    }
}

std::optional<KeyEvent> Controllers::handle(const SDL_Event& event, Clock::time_point now,
                                            bool typingName) {
    lastUse_ = now;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = padButton(event.cbutton.button)) {
                const float position = event.cbutton.state == SDL_PRESSED ? 1.0F : 0.0F;
                const bool naming = *button == PadButton::Start && typingName;
                return pads_.move(event.cbutton.which, *button, position, padTime(now), naming);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const PadButton trigger = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                              ? PadButton::LeftTrigger
                                              : PadButton::RightTrigger;
                const float position = static_cast<float>(event.caxis.value) / 32767.0F;
                return pads_.move(event.caxis.which, trigger, position, padTime(now), false);
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::vector<KeyEvent> Controllers::takeRepeats(Clock::time_point now) {
    return pads_.takeRepeats(padTime(now));
}

std::optional<Controllers::Clock::time_point> Controllers::nextRepeat() const {
    const auto due = pads_.nextRepeat();
    if (!due) {
        return std::nullopt;
    }
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(*due));
}

}  // namespace platform::sdl
