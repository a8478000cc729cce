// For bench/pace.sh: the game in a window as the program plays it (the guide around the
// picture, the session recorded), on a clock that writes down every look at the time, every
// sleep and every wait for an event. At the end it replays the held-back clock on what it saw,
// as the machine uses it, and writes LOG_FILE: a first line "clocks REALTIME STEADY" (one
// moment on both clocks), then one line each, times in ns of the steady clock:
//   sleep TARGET WOKE TICK|PICTURE START  a sleep to a tick's moment or to a picture's
//   held NOW WAITED KIND SKIPPED  a look at which the clock was held back by WAITED; KIND:
//       what the time since the look before ended in (tick: a sleep to a tick; picture: a
//       sleep to a picture's moment; work: no sleep); SKIPPED: ticks the count moved on past
//       the one after the look before's
//   catchup NOW  the clock let catch up (a wait for a key)
// The keys come from outside (xdotool), as bench/desktop.sh sends them.
//   varstapunto-pace-bench LOG_FILE   (in the record's directory)

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "guide/guide.h"
#include "platform/held_back_clock.h"
#include "platform/host.h"
#include "platform/script/recording_machine.h"
#include "platform/sdl/desktop_clock.h"
#include "platform/sdl/sdl_machine.h"

namespace {

using Clock = platform::sdl::DesktopClock::Clock;
using std::chrono::nanoseconds;
using namespace std::chrono_literals;

constexpr nanoseconds kNear = 200us;

struct Look {
    Clock::time_point now;
    std::optional<nanoseconds> runDelay;
};
struct Sleep {
    Clock::time_point start;
    Clock::time_point target;
    Clock::time_point woke;
};
struct EventWait {
    Clock::time_point at;
};
// What happened, in order: a look, a sleep or a wait for an event.
struct Record {
    enum class Kind { Look, Sleep, EventWait } kind;
    Look look{};
    Sleep sleep{};
    EventWait wait{};
};

// The system's clock, every call on the game's thread written down.
class RecordingClock final : public platform::sdl::DesktopClock {
  public:
    RecordingClock() { records_.reserve(1 << 20); }

    Clock::time_point now() override {
        const auto t = system_.now();
        if (onGameThread()) {
            if (!anchor_) {
                anchor_ = t;
                timeOfDay_ = platform::host::localTimeOfDay();
            }
            lastNow_ = t;
        }
        return t;
    }
    void sleepUntil(Clock::time_point t) override {
        const auto start = system_.now();
        system_.sleepUntil(t);
        if (onGameThread()) {
            records_.push_back({Record::Kind::Sleep, {}, {start, t, system_.now()}, {}});
        }
    }
    void waitForEvent(std::optional<std::chrono::milliseconds> timeout) override {
        if (onGameThread()) {
            records_.push_back({Record::Kind::EventWait, {}, {}, {system_.now()}});
        }
        system_.waitForEvent(timeout);
    }
    std::optional<nanoseconds> runDelay() override {
        const auto delay = system_.runDelay();
        if (onGameThread()) {
            records_.push_back({Record::Kind::Look, {lastNow_, delay}, {}, {}});
        }
        return delay;
    }

    const std::vector<Record>& records() const { return records_; }
    Clock::time_point anchor() const { return anchor_.value_or(Clock::time_point{}); }
    nanoseconds timeOfDay() const { return timeOfDay_; }

  private:
    bool onGameThread() const { return std::this_thread::get_id() == gameThread_; }

    DesktopClock& system_ = DesktopClock::system();
    std::thread::id gameThread_ = std::this_thread::get_id();
    std::optional<Clock::time_point> anchor_;
    nanoseconds timeOfDay_{};
    Clock::time_point lastNow_{};
    std::vector<Record> records_;
};

long long ns(Clock::time_point t) {
    return static_cast<long long>(t.time_since_epoch().count());
}

// The held-back clock again on the looks the game made, each hold-back written with what led
// to it.
void replay(const RecordingClock& recorded, std::FILE* out) {
    const auto& records = recorded.records();
    std::size_t next = 0;
    std::optional<nanoseconds> reading;
    platform::HeldBackClock clock(platform::TickClock(recorded.timeOfDay(), recorded.anchor()),
                                  [&] { return reading; });
    bool started = false;
    bool lookedSinceWait = false;
    Clock::time_point lastLook = recorded.anchor();
    const char* since = "work";
    for (; next < records.size(); ++next) {
        const Record& r = records[next];
        switch (r.kind) {
            case Record::Kind::Sleep: {
                // A sleep to a tick's moment is to the first moment of a tick (as near as the
                // replayed clock's anchor comes to the game's).
                const auto gap = clock.nextTickAfter(r.sleep.target - kNear) - r.sleep.target;
                const bool toTick = gap < kNear && gap > -kNear;
                since = toTick ? "tick" : "picture";
                std::fprintf(out, "sleep %lld %lld %s %lld\n", ns(r.sleep.target), ns(r.sleep.woke),
                             toTick ? "TICK" : "PICTURE", ns(r.sleep.start));
                break;
            }
            case Record::Kind::EventWait:
                if (lookedSinceWait) {
                    clock.catchUp();
                    std::fprintf(out, "catchup %lld\n", ns(r.wait.at));
                    lookedSinceWait = false;
                }
                since = "work";
                break;
            case Record::Kind::Look: {
                reading = r.look.runDelay;
                if (!started) {
                    clock.startFollowing();
                    started = true;
                    break;
                }
                const auto before = clock.heldBack();
                const auto tickBefore = clock.tickAt(lastLook);
                const auto tickNow = clock.tickAt(r.look.now);
                // As the machine does: a look after sleeps is the end of a wait for the tick
                // after the one at the look before.
                if (std::string_view(since) == "work") {
                    clock.followRunDelay(r.look.now);
                } else {
                    clock.followWaitUntil(clock.nextTickAfter(lastLook), r.look.now);
                }
                if (const auto held = clock.heldBack() - before; held > nanoseconds::zero()) {
                    const long long skipped =
                        static_cast<long long>(tickNow) - static_cast<long long>(tickBefore) - 1;
                    std::fprintf(out, "held %lld %lld %s %lld\n", ns(r.look.now),
                                 static_cast<long long>(held.count()), since,
                                 skipped > 0 ? skipped : 0);
                }
                lastLook = r.look.now;
                lookedSinceWait = true;
                since = "work";
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LOG_FILE\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    timespec realtime{};
    clock_gettime(CLOCK_REALTIME, &realtime);
    std::fprintf(out, "clocks %lld %lld\n",
                 static_cast<long long>(realtime.tv_sec) * 1'000'000'000LL + realtime.tv_nsec,
                 ns(Clock::now()));
    RecordingClock clock;
    int status = 0;
    {
        guide::Guide guide;
        platform::sdl::SdlMachine::Options options;
        options.terminalOnStandardError = true;
        options.clock = &clock;
        options.guidance = &guide;
        platform::sdl::SdlMachine machine(options);
        platform::script::RecordingMachine recorder(machine, {});
        status = console::runProgram(recorder, [&guide](console::Console& console) {
            game::runObserved(console, guide.lifts());
        });
    }
    replay(clock, out);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return status;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
}
