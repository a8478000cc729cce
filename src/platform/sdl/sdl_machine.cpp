#include "platform/sdl/sdl_machine.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/cp437.h"
#include "platform/png/png_file.h"
#include "platform/sdl/key_translation.h"

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;

// A wait for a processor this long between two looks at the clock is the machine's other
// work, not the usual latency of waking up.
constexpr auto kNoticeableDelay = 2ms;
// Events are fetched from the desktop at most this often by key polls in a row.
constexpr auto kPumpInterval = 1ms;
// The terminal text kept for the message at the end.
constexpr std::size_t kTerminalTail = 4096;
// Keys typed ahead beyond this many are lost, as on a PC whose buffer is full.
constexpr std::size_t kKeyQueueLimit = 4096;

// Whether two screen memories show the same picture.
bool samePicture(const DisplayMemory& a, const DisplayMemory& b) {
    if (a.mode != b.mode) {
        return false;
    }
    if (a.mode == VideoMode::Text) {
        const auto cells = static_cast<std::size_t>(kTextRows * a.textColumns);
        return a.textColumns == b.textColumns &&
               std::equal(a.cells.begin(), a.cells.begin() + cells, b.cells.begin(),
                          [](const TextCell& x, const TextCell& y) {
                              return x.character == y.character && x.foreground == y.foreground &&
                                     x.background == y.background;
                          });
    }
    return a.pixels == b.pixels;
}

bool fileExists(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0;
}

void writeOut(std::FILE* file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

}  // namespace

SdlMachine::SdlMachine(Options options)
    : options_(std::move(options)),
      clock_(TickClock::anchoredNow()),
      trace_(Trace::fromEnvironment()) {
    if (options_.recordScript) {
        recorder_ = std::make_unique<script::KeyRecorder>(*options_.recordScript,
                                                          clock_.timeOfDayAt(Clock::now()));
        if (*options_.recordScript == "-") {
            terminal_ = stderr;  // standard output carries the key script
        }
    }
    // The break key in the terminal does what the system does by default.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw DisplayFailure(std::string("no desktop to open the window on: ") + SDL_GetError());
    }
    // Without a desktop SDL falls back to drawing where nobody sees it; only on request.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_Quit();
        throw DisplayFailure(
            "no desktop to open the window on (no X11 or Wayland display could be opened)");
    }
    if (trace_) {
        trace_->event("start");
    }
    lastRunDelay_ = runDelay_.read().value_or(std::chrono::nanoseconds::zero());
}

SdlMachine::~SdlMachine() {
    window_.reset();
    SDL_Quit();
}

void SdlMachine::followRunDelay() {
    if (const auto delay = runDelay_.read()) {
        // Waking up takes a fraction of a millisecond on any machine: that is real time.
        if (*delay - lastRunDelay_ >= kNoticeableDelay) {
            clock_.holdBack(*delay - lastRunDelay_);
        }
        lastRunDelay_ = *delay;
    }
}

// --- Display ---

void SdlMachine::attachDisplay(const DisplayMemory& display) {
    display_ = &display;
}

void SdlMachine::present() {
    const auto now = Clock::now();
    if (trace_) {
        trace_->event("present");
    }
    showIfDue(now);
}

bool SdlMachine::pictureWaiting() const {
    return window_ && (display_->generation != shownGeneration_ || redrawNeeded_);
}

void SdlMachine::showIfDue(Clock::time_point now) {
    if (display_ == nullptr) {
        return;
    }
    if (display_->mode == VideoMode::Startup) {
        closeWindow();
        return;
    }
    if (!window_) {
        try {
            window_ = std::make_unique<Window>(options_.fullscreen);
        } catch (const DisplayFailure& failure) {
            // The program stops with an error line; this says why.
            std::fprintf(stderr, "varstapunto: %s\n", failure.what());
            throw;
        }
        refreshInterval_ = window_->refreshInterval();
        // The first picture waits for the next poll: a screen just switched is still blank,
        // and the program draws it at once.
        nextPictureDue_ = {};
        hasShown_ = false;
        redrawNeeded_ = true;
        return;
    }
    if (trace_ && display_->mode != tracedMode_) {
        tracedMode_ = display_->mode;
        trace_->event("mode", static_cast<std::uint64_t>(tracedMode_));
    }
    if (!pictureWaiting()) {
        return;
    }
    if (!changeSeen_) {
        changeSeen_ = true;
        if (trace_) {
            trace_->event("change", display_->generation);
        }
    }
    if (now < nextPictureDue_) {
        return;
    }
    // A picture at most once per display refresh, and only when it differs from the last.
    const bool same = hasShown_ && samePicture(*display_, *shown_);
    if (!same) {
        window_->show(renderScreen(*display_));
        *shown_ = *display_;
        hasShown_ = true;
    } else if (redrawNeeded_) {
        window_->showAgain();
    }
    if (!same || redrawNeeded_) {
        nextPictureDue_ = now + refreshInterval_;
        if (trace_) {
            trace_->event("shown", display_->generation);
        }
    }
    shownGeneration_ = display_->generation;
    redrawNeeded_ = false;
    changeSeen_ = false;
}

void SdlMachine::closeWindow() {
    if (window_) {
        window_.reset();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        keys_.clear();
    }
}

void SdlMachine::sleepShowing(Clock::time_point until) {
    while (true) {
        const auto now = Clock::now();
        if (now >= until) {
            return;
        }
        if (pictureWaiting() && nextPictureDue_ < until) {
            if (now >= nextPictureDue_) {
                showIfDue(now);
                continue;
            }
            std::this_thread::sleep_until(nextPictureDue_);
            continue;
        }
        std::this_thread::sleep_until(until);
    }
}

void SdlMachine::takeScreenshot() {
    if (display_ == nullptr || display_->mode == VideoMode::Startup) {
        return;
    }
    std::string name;
    do {
        char text[32];
        std::snprintf(text, sizeof text, "varstapunto-%03d.png", ++screenshotNumber_);
        name = text;
    } while (fileExists(name));
    if (png::writePng(name, renderScreen(*display_))) {
        std::fprintf(stderr, "Screenshot %s\n", name.c_str());
        if (recorder_) {
            recorder_->screenshot(name);
        }
    } else {
        std::fprintf(stderr, "varstapunto: cannot write the screenshot %s: %s\n", name.c_str(),
                     std::strerror(errno));
    }
}

// --- Keyboard and window events ---

void SdlMachine::takeEvents(Clock::time_point now, bool pump) {
    if (pump) {
        SDL_PumpEvents();
        lastPump_ = now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle(event);
    }
}

void SdlMachine::handle(const SDL_Event& event) {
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
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    redrawNeeded_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (window_) {
                window_->recreateTextures();
            }
            redrawNeeded_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
            redrawNeeded_ = true;
            break;
        case SDL_KEYDOWN: {
            const TranslatedKey key = translateKeyDown(event.key.keysym);
            // A press that means something by itself: its text, coming next, is not a key.
            skipNextText_ = key.meaning != KeyMeaning::None;
            if (key.meaning == KeyMeaning::Key && keys_.size() < kKeyQueueLimit) {
                keys_.push_back(key.key);
            } else if (key.meaning == KeyMeaning::ToggleFullscreen && event.key.repeat == 0 &&
                       window_) {
                window_->toggleFullscreen();
            } else if (key.meaning == KeyMeaning::Screenshot && event.key.repeat == 0) {
                takeScreenshot();
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (!skipText) {
                for (const KeyEvent key : translateText(event.text.text)) {
                    if (keys_.size() < kKeyQueueLimit) {
                        keys_.push_back(key);
                    }
                }
            }
            break;
        default:
            break;
    }
}

void SdlMachine::throwIfClosed() {
    if (closeRequested_) {
        if (recorder_) {
            recorder_->closed();
        }
        closeRequested_ = false;
        throw CloseRequested{};
    }
}

std::optional<KeyEvent> SdlMachine::pollKey() {
    const auto now = Clock::now();
    // Right after a wait the desktop's events are already in.
    takeEvents(now, now - lastPump_ > kPumpInterval);
    throwIfClosed();
    showIfDue(now);
    if (keys_.empty()) {
        return std::nullopt;
    }
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    if (recorder_) {
        recorder_->keyTaken(key);
    }
    return key;
}

// --- Time ---

void SdlMachine::consoleOperation() {
    if (recorder_) {
        recorder_->consoleOperation();
    }
}

std::uint32_t SdlMachine::tickCount() {
    followRunDelay();
    return clock_.tickAt(Clock::now());
}

void SdlMachine::sleepUntilTickAfter(std::uint32_t tick) {
    followRunDelay();
    auto now = Clock::now();
    if (trace_) {
        trace_->event("tickwait", tick);
    }
    if (recorder_) {
        recorder_->tickWait();
    }
    takeEvents(now, now - lastPump_ > kPumpInterval);
    throwIfClosed();
    while (clock_.tickAt(now) == tick) {
        const auto next = clock_.nextTickAfter(now);
        sleepShowing(next);
        followRunDelay();
        now = Clock::now();
    }
}

void SdlMachine::waitForKey(std::chrono::microseconds limit) {
    auto now = Clock::now();
    if (trace_) {
        trace_->event("wait", display_ == nullptr ? 0 : display_->generation);
    }
    // A program that waits for keys does not pace itself on the clock: it may catch up.
    followRunDelay();
    clock_.catchUp();
    const auto start = now;
    const auto deadline = now + limit;
    std::optional<std::chrono::nanoseconds> keyAfter;
    while (true) {
        takeEvents(now, false);
        throwIfClosed();
        now = Clock::now();
        if (!keys_.empty()) {
            keyAfter = now - start;
            break;
        }
        showIfDue(now);
        now = Clock::now();
        if (now >= deadline) {
            break;
        }
        auto wake = deadline;
        if (pictureWaiting() && nextPictureDue_ < wake) {
            wake = std::max(nextPictureDue_, now);
        }
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<long>(milliseconds, 1)));
        now = Clock::now();
        lastPump_ = now;
    }
    if (recorder_) {
        recorder_->keyWait(limit, keyAfter);
    }
}

// --- Process ---

void SdlMachine::writeTerminal(std::string_view cp437) {
    if (cp437.empty()) {
        return;
    }
    const std::string text = cp437ToUtf8(cp437);
    writeOut(terminal_, text);
    terminalTail_ += text;
    if (terminalTail_.size() > kTerminalTail) {
        terminalTail_.erase(0, terminalTail_.size() - kTerminalTail);
    }
    terminalLineOpen_ = text.back() != '\n';
}

std::optional<std::string> SdlMachine::environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

bool SdlMachine::reserveWorkingMemory(std::size_t) {
    return true;
}

void SdlMachine::finish(int exitStatus) {
    closeWindow();
    if (terminalLineOpen_) {
        writeOut(terminal_, "\n");
        terminalLineOpen_ = false;
    }
    if (trace_) {
        trace_->event("finish", static_cast<std::uint64_t>(exitStatus));
    }
    if (recorder_ && recorder_->failed()) {
        std::fprintf(stderr, "varstapunto: the key script %s is incomplete\n",
                     options_.recordScript->c_str());
    }
    // Started from a desktop launcher, nobody sees the terminal: show how the run ended.
    if (exitStatus != 0 && ::isatty(::fileno(terminal_)) == 0) {
        // The run's last words: the error line, the tamper message, the refusal.
        const auto last = terminalTail_.find_last_not_of("\r\n ");
        if (last != std::string::npos) {
            const auto lineStart = terminalTail_.find_last_of('\n', last);
            const auto first = lineStart == std::string::npos ? 0 : lineStart + 1;
            const std::string message = terminalTail_.substr(first, last - first + 1);
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VARSTAPUNTO", message.c_str(), nullptr);
        }
    }
}

}  // namespace platform::sdl
