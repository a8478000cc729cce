#include "platform/sdl/desktop_events.h"

#include <SDL.h>

#include <utility>

#include "platform/sdl/key_translation.h"
#include "platform/typed_text.h"

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;

// Events are fetched from the desktop at most this often by key polls in a row.
constexpr auto kFetchInterval = 1ms;

}  // namespace

DesktopEvents::DesktopEvents(Presenter& presenter, std::function<void()> screenshot,
                             DesktopClock& clock, const std::filesystem::path& deviceFolder)
    : presenter_(presenter),
      screenshot_(std::move(screenshot)),
      clock_(clock),
      controllers_(deviceFolder) {}

void DesktopEvents::take(Clock::time_point now) {
    if (now - lastFetch_ > kFetchInterval) {
        controllers_.look(now);
        SDL_PumpEvents();
        lastFetch_ = now;
    }
    takeFetched();
}

void DesktopEvents::takeFetched() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle(event);
    }
    for (const KeyEvent key : controllers_.takeRepeats(clock_.now())) {
        queue(key);
    }
}

DesktopEvents::Clock::time_point DesktopEvents::waitForEvent(
    std::optional<std::chrono::milliseconds> timeout) {
    // The controllers are looked at by the program itself, at their own pace.
    if (const auto look = controllers_.lookInterval(clock_.now());
        look && (!timeout || *look < *timeout)) {
        timeout = look;
    }
    clock_.waitForEvent(timeout);
    controllers_.look(clock_.now());
    lastFetch_ = clock_.now();
    return lastFetch_;
}

void DesktopEvents::dropAll() {
    controllers_.look(clock_.now());
    SDL_PumpEvents();
    // The controllers plugged in and the buttons let go still count; their keys do not.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                          SDL_CONTROLLERSENSORUPDATE) > 0) {
        controllers_.handle(event, clock_.now(), false);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    keys_.clear();
    windowHidden_ = false;
}

std::optional<KeyEvent> DesktopEvents::nextKey() {
    return keys_.take();
}

bool DesktopEvents::takeCloseRequest() {
    // Reading clears the request, so one click on the close button is reported once.
    return std::exchange(closeRequested_, false);
}

void DesktopEvents::queue(KeyEvent key) {
    lastKey_ = key.code;
    presenter_.keyTyped(key, clock_.now());
    keys_.add(key);
}

bool DesktopEvents::takeGuideKey(const SDL_Keysym& pressed, bool repeat) {
    // M and T, with no Ctrl, Alt or system key (the desktop's own). They are letters of a name
    // while one is typed, or may be: the game's keys still wait, or the last one was the V
    // that asks for a name (the game reads keys ahead into its own buffer).
    constexpr Uint16 kOthers = KMOD_CTRL | KMOD_ALT | KMOD_GUI;
    if ((pressed.sym != SDLK_m && pressed.sym != SDLK_t) || (pressed.mod & kOthers) != 0 ||
        !presenter_.stripShown() || !keys_.empty() || lastKey_ == 'v' || presenter_.takingName()) {
        return false;
    }
    if (!repeat) {
        if (pressed.sym == SDLK_m) {
            presenter_.toggleMeter();
        } else {
            presenter_.toggleEnglish();
        }
    }
    return true;
}

void DesktopEvents::handle(const SDL_Event& event) {
    const bool skipText = skipNextText_;
    skipNextText_ = false;
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    windowHidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    windowHidden_ = false;
                    presenter_.redraw();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    presenter_.redraw();
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            presenter_.deviceReset();
            break;
        case SDL_RENDER_TARGETS_RESET:
            presenter_.redraw();
            break;
        case SDL_KEYDOWN: {
            if (takeGuideKey(event.key.keysym, event.key.repeat != 0)) {
                skipNextText_ = true;
                break;
            }
            const TranslatedKey key = translateKeyDown(event.key.keysym);
            // A press that means something by itself: its text, coming next, is not a key.
            skipNextText_ = key.meaning != KeyMeaning::None;
            if (key.meaning == KeyMeaning::Key) {
                presenter_.inputUsed(InputKind::Click);
                queue(key.key);
            } else if (key.meaning == KeyMeaning::ToggleFullscreen && event.key.repeat == 0) {
                presenter_.toggleFullscreen();
            } else if (key.meaning == KeyMeaning::Screenshot && event.key.repeat == 0) {
                screenshot_();
            } else if (key.meaning == KeyMeaning::ToggleHelp && event.key.repeat == 0) {
                presenter_.toggleHelp();
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A click or a tap on the window is the space bar, as a tap on the page's picture.
            if (event.button.button == SDL_BUTTON_LEFT) {
                presenter_.inputUsed(InputKind::Click);
                queue(KeyEvent{' ', 0});
            }
            break;
        case SDL_TEXTINPUT:
            if (!skipText) {
                presenter_.inputUsed(InputKind::Click);
                for (const KeyEvent key : translateText(event.text.text)) {
                    queue(key);
                }
            }
            break;
        default:
            if (Controllers::isControllerEvent(event)) {
                if (const auto key =
                        controllers_.handle(event, clock_.now(), presenter_.takingName())) {
                    presenter_.inputUsed(InputKind::Controller);
                    queue(*key);
                }
            }
            break;
    }
}

}  // namespace platform::sdl
