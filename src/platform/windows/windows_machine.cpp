/*
 * Runs the game's screen, keyboard, clock and terminal text on one thread. pump dispatches the
 * window's messages, whose callbacks fill keys_ or set closed_; pollKey and the waits then read
 * these, and a close request leaves them as a CloseRequested exception. present draws the attached
 * display memory when its generation has changed, at a limited rate. While the display is in its
 * starting mode the window is hidden, as the terminal is the screen then.
 */
#include "platform/windows/windows_machine.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/png/png_file.h"
#include "platform/screenshot_as_seen.h"
#include "platform/typed_text.h"
#include "platform/windows/local_time.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {
namespace {

// A new picture at most this often (about a display refresh), but never left unshown before
// a wait.
constexpr auto kRefresh = std::chrono::milliseconds(16);

// The high bit means down. GetKeyState goes by the messages taken from the queue so far, so the
// modifiers are those held when the key was pressed, even if it is handled late.
bool held(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

WindowsMachine::WindowsMachine(Options options)
    : options_(std::move(options)),
      clock_(TickClock::anchoredNow(localTimeOfDay())),
      files_(options_.directory),
      window_(Win32Window::Events{[this](unsigned key, bool extended) { keyDown(key, extended); },
                                  [this](wchar_t unit) {
                                      // One unit may give no key (half a surrogate pair) or
                                      // several, hence the loop.
                                      for (const KeyEvent key : translateText(typed_.add(unit))) {
                                          keys_.push_back(key);
                                      }
                                  },
                                  [this] { closed_ = true; }},
              options_.icon) {
    if (options_.fullscreen) {
        window_.toggleFullscreen();
    }
}

WindowsMachine::~WindowsMachine() {
    pace(false);
}

// timeBeginPeriod and timeEndPeriod must come in pairs. pacing_ remembers the state, so repeated
// calls with the same value do nothing and the destructor can call pace(false) in any case.
void WindowsMachine::pace(bool on) {
    // A finer timer only while a lift paces itself: it costs the whole system power.
    if (on != pacing_) {
        pacing_ = on;
        if (on) {
            ::timeBeginPeriod(1);
        } else {
            ::timeEndPeriod(1);
        }
    }
}

void WindowsMachine::keyDown(unsigned key, bool extended) {
    const TranslatedKey translated =
        translateKeyPress(pressOf(key, extended, held(VK_CONTROL), held(VK_LMENU), held(VK_MENU)));
    switch (translated.meaning) {
        case KeyMeaning::Key:
            keys_.push_back(translated.key);
            break;
        case KeyMeaning::ToggleFullscreen:
            window_.toggleFullscreen();
            break;
        case KeyMeaning::Screenshot:
            takeScreenshot();
            break;
        case KeyMeaning::ToggleHelp:
        case KeyMeaning::None:
            break;
    }
}

void WindowsMachine::pump() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// The callback just sets a flag, and the exception is thrown here, after pump: it must not pass
// through the window procedure, which Windows calls.
void WindowsMachine::throwIfClosed() const {
    if (closed_) {
        throw CloseRequested{};
    }
}

void WindowsMachine::waitUntil(std::optional<Clock::time_point> until) {
    DWORD milliseconds = INFINITE;
    if (until) {
        const auto left = std::chrono::duration<double, std::milli>(*until - Clock::now()).count();
        // Rounded up, because 0.3 ms cut to 0 would make the caller's loop spin until the time has
        // come. A time already past gives 0 and returns at once.
        milliseconds = left <= 0 ? 0 : static_cast<DWORD>(std::ceil(left));
    }
    // Wakes at once for a key (or any message of the window).
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

void WindowsMachine::attachDisplay(const DisplayMemory& display) {
    // Kept as a pointer and read at each present, so the display memory must outlive its use here.
    display_ = &display;
}

void WindowsMachine::present() {
    pump();
    if (display_ == nullptr) {
        return;
    }
    if (display_->mode == VideoMode::Startup) {
        if (shownGeneration_) {
            window_.hide();  // the starting mode is back: the terminal is the screen again
            shownGeneration_.reset();
        }
        return;
    }
    const auto now = Clock::now();
    // An empty shownGeneration_ equals no generation, so the first picture passes this test. A
    // change that comes too early is not lost: with a picture shown at 0 ms, one made at 10 ms is
    // skipped, but its generation stays unequal and the next present from 16 ms on draws it.
    if (shownGeneration_ == display_->generation || now - lastShown_ < kRefresh) {
        return;
    }
    window_.show(renderScreen(*display_));
    shownGeneration_ = display_->generation;
    lastShown_ = now;
}

// Keys that arrived before a close request are not delivered any more, as the request is checked
// first.
std::optional<KeyEvent> WindowsMachine::pollKey() {
    pump();
    throwIfClosed();
    if (keys_.empty()) {
        return std::nullopt;
    }
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

std::uint32_t WindowsMachine::tickCount() {
    return clock_.tickAt(Clock::now());
}

// Returns once the tick differs from `tick`, at once if it already does. The loop is needed
// because any window message ends the wait early. The fine timer stays on afterwards for the next
// call, until waitForKey or finish turns it off.
void WindowsMachine::sleepUntilTickAfter(std::uint32_t tick) {
    pace(true);
    for (;;) {
        pump();
        throwIfClosed();
        const auto now = Clock::now();
        if (clock_.tickAt(now) != tick) {
            return;
        }
        waitUntil(clock_.nextTickAfter(now));
    }
}

// May return without a key: on the limit, or on any other message. Callers ask pollKey and wait
// again if they need one.
void WindowsMachine::waitForKey(std::optional<std::chrono::microseconds> limit) {
    pace(false);
    const auto start = Clock::now();
    // Clearing the time lifts the refresh limit for this one present; a picture that is already
    // shown is still not drawn again.
    lastShown_ = {};  // the picture as it is now, before the wait
    present();
    pump();
    throwIfClosed();
    // present and pump have already taken these keys' messages from the queue, so the wait below
    // would not wake for them.
    if (!keys_.empty()) {
        return;
    }
    // The limit counts from the start of the call, so time spent on drawing is part of it.
    waitUntil(limit ? std::optional(start + *limit) : std::nullopt);
    pump();
    throwIfClosed();
}

void WindowsMachine::writeTerminal(std::string_view cp437) {
    // The text is also kept, in its CP437 form, for terminalLastLine.
    terminal_.append(cp437);
    const std::string text = cp437ToUtf8(cp437);
    std::FILE* out = options_.terminalOnStandardError ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

std::optional<std::string> WindowsMachine::environment(std::string_view name) {
    if (const char* value = std::getenv(std::string(name).c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

void WindowsMachine::finish(int exitStatus) {
    pace(false);
    window_.hide();
    (void)exitStatus;  // the run's end says how it ended (a message box where nobody sees)
}

// True with a console, or with standard error redirected to something of a known type such as a
// file or pipe.
bool WindowsMachine::terminalSeen() {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    return ::GetConsoleWindow() != nullptr || (error != nullptr && error != INVALID_HANDLE_VALUE &&
                                               ::GetFileType(error) != FILE_TYPE_UNKNOWN);
}

// Gives the last line with text on it, without the blanks and line ends after it. For "ab\ncd
// \r\n", last is 4 (the "d") and the line feed before it is at 2, so the result is the two
// characters from 3, "cd".
std::string WindowsMachine::terminalLastLine() const {
    const std::string text = cp437ToUtf8(terminal_);
    const auto last = text.find_last_not_of("\r\n ");
    if (last == std::string::npos) {
        return "";
    }
    const auto lineStart = text.find_last_of('\n', last);
    const auto first = lineStart == std::string::npos ? 0 : lineStart + 1;
    return text.substr(first, last - first + 1);
}

void showErrorMessage(const std::string& title, const std::string& text) {
    ::MessageBoxW(nullptr, widen(text).c_str(), widen(title).c_str(), MB_OK | MB_ICONERROR);
}

// Draws from the display memory and not from the window, so a change that present has held back is
// in the picture too. In the starting mode there is no picture to take.
void WindowsMachine::takeScreenshot() {
    if (display_ == nullptr || display_->mode == VideoMode::Startup) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_s(&local, &now);
    const std::filesystem::path directory(widen(options_.directory));
    // The attempt number goes into the name, so several screenshots within one second can each get
    // their own.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string name = screenshotName(local, attempt);
        const auto path = directory / name;
        if (std::filesystem::exists(path)) {
            continue;  // never over an earlier one
        }
        if (!png::writePng(narrow(path.wstring()), imageAsSeen(renderScreen(*display_)))) {
            std::fprintf(stderr, "varstapunto: cannot write the screenshot %s\n",
                         narrow(path.wstring()).c_str());
            return;
        }
        std::fprintf(stderr, "Screenshot %s\n", narrow(path.wstring()).c_str());
        if (screenshotTaken_) {
            screenshotTaken_(name);
        }
        return;
    }
}

}  // namespace platform::windows
