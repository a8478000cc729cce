#pragma once

// A game controller of SDL's own (a virtual joystick with the standard layout), plugged in and
// out and pressed by a test as a player would.

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace testing_support {

class VirtualController {
  public:
    // Plugs it in; SDL's joysticks must have been started.
    VirtualController() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.button_mask = (1U << SDL_CONTROLLER_BUTTON_MAX) - 1;
        description.axis_mask = (1U << SDL_CONTROLLER_AXIS_MAX) - 1;
        description.name = "test controller";
        const int index = SDL_JoystickAttachVirtualEx(&description);
        joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
        if (joystick_ == nullptr) {
            throw std::runtime_error(std::string("no virtual controller: ") + SDL_GetError());
        }
        id_ = SDL_JoystickInstanceID(joystick_);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    ~VirtualController() { unplug(); }

    // A button down or up, as the desktop's next look at the controllers sees it (now, with
    // `seen`; else at the program's own next look).
    void set(SDL_GameControllerButton button, bool down, bool seen = true) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
        if (seen) {
            seeNow();
        }
    }
    void tap(SDL_GameControllerButton button) {
        set(button, true);
        set(button, false);
    }
    // A trigger's position, 0 (up) to 1 (all the way down); the virtual axis spans the whole
    // range of SDL's axes for it.
    void trigger(SDL_GameControllerAxis axis, double position) {
        const double value = -32768.0 + position * 65535.0;
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
        seeNow();
    }
    void unplug() {
        if (joystick_ == nullptr) {
            return;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
                SDL_JoystickDetachVirtual(index);
                break;
            }
        }
        seeNow();
    }

  private:
    // What the desktop's look at the controllers sees, in its queue of events now.
    static void seeNow() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace testing_support
