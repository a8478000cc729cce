#include "platform/windows/windows_machine.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/host.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {

WindowsMachine::WindowsMachine(desktop::DesktopSettings settings)
    : settings_(std::move(settings)),
      // Windows tells no time that the program waited for a processor: only a minimised
      // window and the writing of a screenshot hold the clock back.
      clock_(TickClock(host::localTimeOfDay(), WindowsClock::now()), [] { return std::nullopt; }),
      files_(settings_.directory),
      terminal_(settings_.terminalOnStandardError ? stderr : stdout),
      screenshots_(settings_.directory),
      events_(
          {[this] { presenter_.toggleFullscreen(); }, [this] { takeScreenshot(); },
           [this] { presenter_.toggleHelp(); },
           [this](char letter, bool repeat) { return presenter_.takeGuideKey(letter, repeat); }},
          [this](KeyEvent key) { presenter_.keyTyped(key, WindowsClock::now()); }),
      presenter_(events_.windowEvents(), settings_.icon, settings_.fullscreen, settings_.guidance),
      pads_(systemXInput()),
      started_(WindowsClock::now()) {
    if (settings_.guidance != nullptr) {
        presenter_.rememberIn(
            (settings_.directory.empty() ? std::string() : settings_.directory + "\\") +
            "window.settings");
    }
    clock_.startFollowing();
    pads_.rescan(XInputPads::Time{0}, false);
}

namespace {

// How often a connected controller is looked at: about a display refresh.
constexpr auto kControllerLook = std::chrono::milliseconds(8);

}  // namespace

void WindowsMachine::takeControllers(Clock::time_point now) {
    const auto at = std::chrono::duration_cast<XInputPads::Time>(now - started_);
    std::vector<KeyEvent> keys;
    if (events_.takeDevicesChanged()) {
        keys = pads_.rescan(at, presenter_.takingName());
    }
    if (pads_.connected()) {
        for (const KeyEvent key : pads_.look(at, presenter_.takingName())) {
            keys.push_back(key);
        }
    }
    if (!keys.empty()) {
        presenter_.setInput(InputKind::Controller);
    }
    for (const KeyEvent key : keys) {
        events_.queue(key);
    }
}

void WindowsMachine::waitUntil(std::optional<Clock::time_point> until) {
    if (pads_.connected()) {
        const auto look = WindowsClock::now() + kControllerLook;
        until = until ? std::min(*until, look) : look;
    }
    WindowsClock::waitUntil(until);
}

void WindowsMachine::takeMessages() {
    Win32Events::pump();
    if (events_.takeCloseRequest()) {
        throw CloseRequested{};
    }
    const auto now = WindowsClock::now();
    takeControllers(now);
    if (events_.minimised()) {
        clock_.standStill(now);
    } else {
        clock_.goOn(now);
    }
}

void WindowsMachine::takeScreenshot() {
    const DisplayMemory* display = presenter_.display();
    if (display == nullptr || display->mode == VideoMode::Startup) {
        return;
    }
    const auto start = WindowsClock::now();
    // What the player sees: in English while T shows it so.
    if (const auto name = screenshots_.take(presenter_.seenDisplay())) {
        presenter_.notify("screenshot saved as " + *name, WindowsClock::now());
        if (screenshotTaken_) {
            screenshotTaken_(*name);
        }
    }
    // The time the picture took to write does not pass for the game.
    clock_.holdBack(WindowsClock::now() - start);
}

void WindowsMachine::attachDisplay(const DisplayMemory& display) {
    presenter_.attach(display);
}

void WindowsMachine::present() {
    Win32Events::pump();
    presenter_.showIfDue(WindowsClock::now());
}

std::optional<KeyEvent> WindowsMachine::pollKey() {
    takeMessages();
    return events_.nextKey();
}

std::uint32_t WindowsMachine::tickCount() {
    return clock_.tickAt(WindowsClock::now());
}

void WindowsMachine::sleepUntilTickAfter(std::uint32_t tick) {
    time_.pace(true);
    for (;;) {
        takeMessages();
        const auto now = WindowsClock::now();
        if (clock_.tickAt(now) != tick) {
            return;
        }
        if (clock_.standingStill()) {
            // Minimised: nothing moves until the window is back (or closed).
            waitUntil(now + std::chrono::milliseconds(100));
            continue;
        }
        waitUntil(clock_.nextTickAfter(now));
    }
}

void WindowsMachine::waitForKey(std::optional<std::chrono::microseconds> limit) {
    time_.pace(false);
    // A program that waits for keys does not pace itself on the clock: it may catch up.
    clock_.catchUp();
    const auto start = WindowsClock::now();
    presenter_.showNow(start);
    takeMessages();
    if (events_.keyWaiting()) {
        return;
    }
    // Waits through the controllers' looks until a key comes or the limit passes; a message
    // that woke it without a key lets the program look again.
    const std::optional<Clock::time_point> deadline =
        limit ? std::optional(start + *limit) : std::nullopt;
    do {
        waitUntil(deadline);
        takeMessages();
    } while (pads_.connected() && !events_.keyWaiting() &&
             (!deadline || WindowsClock::now() < *deadline));
}

void WindowsMachine::writeTerminal(std::string_view cp437) {
    terminal_.write(cp437);
}

std::optional<std::string> WindowsMachine::environment(std::string_view name) {
    return host::environmentVariable(std::string(name));
}

void WindowsMachine::finish(int exitStatus) {
    time_.pace(false);
    presenter_.hide();
    (void)exitStatus;  // the run's end says how it ended (a message box where nobody sees)
}

void showErrorMessage(const std::string& title, const std::string& text) {
    ::MessageBoxW(nullptr, widen(text).c_str(), widen(title).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace platform::windows
