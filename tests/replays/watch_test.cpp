// A replay watched with the viewer's keys: pause, speed, the next and the previous lift, again
// from the start. The screen is a simulated PC whose clock stands for the real one, so every
// case runs in virtual time; at every speed each lift's last picture is the headless run's.

#include "replays/watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "platform/control_keys.h"
#include "platform/memory_file_system.h"
#include "platform/scan_codes.h"
#include "platform/screen_image.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "replays/lift_list.h"
#include "support/file_text.h"

namespace {

using namespace std::chrono_literals;
using platform::KeyEvent;
using platform::simulated_pc::SimulatedPc;
using std::chrono::nanoseconds;

const std::filesystem::path kData(TEST_DATA_DIR);
const std::string kRecord = "100,\"Matti\",15707\r\n";

using testing_support::readText;

platform::script::KeyScript parsed(const std::string& text) {
    return std::get<platform::script::KeyScript>(platform::script::parseKeyScript(text));
}

using Picture = std::vector<std::uint8_t>;

// The screen the replay is watched on: a simulated PC that keeps every picture presented.
class Screen : public SimulatedPc {
  public:
    Screen(platform::FileSystem& files) : SimulatedPc(options(), files) { setEndWhenIdle(false); }

    void attachDisplay(const platform::DisplayMemory& display) override {
        display_ = &display;
        SimulatedPc::attachDisplay(display);
    }
    void present() override {
        SimulatedPc::present();
        if (display_ != nullptr && display_->mode != platform::VideoMode::Startup &&
            display_->generation != shownGeneration_) {
            shownGeneration_ = display_->generation;
            Picture picture = platform::renderScreen(*display_).pixels;
            if (shown.empty() || shown.back() != picture) {
                shown.push_back(std::move(picture));
            }
        }
    }

    std::vector<Picture> shown;

  private:
    static Options options() {
        Options quiet;
        quiet.echoTerminal = false;
        return quiet;
    }
    const platform::DisplayMemory* display_ = nullptr;
    std::uint64_t shownGeneration_ = 0;
};

struct Press {
    nanoseconds at;  // on the screen's clock
    KeyEvent key;
};

struct Watch {
    nanoseconds realTime{};  // to the end of the last picture
    nanoseconds watched{};   // the replay's own reckoning of the time watched, at its end
    std::vector<Picture> shown;
    std::vector<platform::script::WatchState> states;
    bool stopped = false;
};

Watch watch(const std::string& text, const std::vector<Press>& presses) {
    platform::MemoryFileSystem noFiles;
    Screen screen(noFiles);
    for (const Press& press : presses) {
        screen.queueKey(press.at, press.key);
    }
    Watch result;
    replays::WatchOptions options;
    options.stopwatch = [&screen] { return screen.elapsed(); };
    options.onState = [&](const platform::script::WatchState& state) {
        result.states.push_back(state);
        if (state.ended) {
            result.watched = state.watched;
        }
    };
    const replays::Watched watched = replays::watchReplay(screen, parsed(text), kRecord, options);
    result.realTime = screen.elapsed();
    result.shown = std::move(screen.shown);
    result.stopped = watched.stopped;
    return result;
}

// The headless run's picture at the end of each lift (its result on the screen).
std::vector<Picture> liftEnds(const std::string& text) {
    const auto list = std::get<replays::LiftList>(replays::listLifts(text, kRecord));
    const auto keys = parsed(text);
    platform::MemoryFileSystem files;
    files.put("paino.enk", keys.recordFile.value_or(kRecord));
    platform::simulated_pc::SimulatedPc::Options options;
    options.startTimeOfDay = keys.startTimeOfDay.value_or(12h);
    options.echoTerminal = false;
    SimulatedPc pc(options, files);
    platform::script::playScript(pc, keys);
    std::vector<Picture> ends(list.lifts.size());
    for (std::size_t i = 0; i < list.lifts.size(); ++i) {
        pc.scheduleAction(list.lifts[i].resultAt,
                          [&, i] { ends[i] = platform::renderScreen(*pc.display()).pixels; });
    }
    console::runProgram(pc, game::run);
    return ends;
}

bool wasShown(const Watch& watched, const Picture& picture) {
    return std::find(watched.shown.begin(), watched.shown.end(), picture) != watched.shown.end();
}

double seconds(nanoseconds time) {
    return std::chrono::duration<double>(time).count();
}

constexpr KeyEvent kSpace{' ', 0};
constexpr KeyEvent kEscape{platform::control::kEscape, 1};
constexpr KeyEvent kRight = platform::scan::extended(platform::scan::kRight);
constexpr KeyEvent kLeft = platform::scan::extended(platform::scan::kLeft);
constexpr KeyEvent kHome = platform::scan::extended(platform::scan::kHome);

TEST(WatchControls, EverySpeedShowsEachLiftsLastPictureAndTakesItsShareOfTheTime) {
    const std::string text = readText(kData / "replays" / "four-lifts.keys");
    const std::vector<Picture> ends = liftEnds(text);
    ASSERT_EQ(ends.size(), 4U);
    const Watch atOne = watch(text, {});
    const struct {
        char key;
        double share;  // of the time at x1
    } cases[] = {{'1', 1}, {'2', 0.5}, {'4', 0.25}, {'0', 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("speed key ") + c.key);
        const Watch watched = watch(text, {{0ns, KeyEvent{static_cast<std::uint8_t>(c.key), 0}}});
        for (std::size_t i = 0; i < ends.size(); ++i) {
            EXPECT_TRUE(wasShown(watched, ends[i])) << "lift " << i + 1;
        }
        EXPECT_NEAR(seconds(watched.watched), seconds(atOne.watched) * c.share, 0.01);
        // The real clock agrees, the last picture's stay apart.
        EXPECT_NEAR(seconds(watched.realTime - 3s), seconds(atOne.realTime - 3s) * c.share, 0.05);
        EXPECT_FALSE(watched.stopped);
    }
}

TEST(WatchControls, SpaceHoldsThePictureUntilItIsPressedAgain) {
    const std::string text = readText(kData / "sessions" / "new-record.keys");
    const Watch straight = watch(text, {});
    // Paused in the middle of the lift (it starts at 4 s) for ten seconds.
    const Watch paused = watch(text, {{4300ms, kSpace}, {14300ms, kSpace}});
    EXPECT_NEAR(seconds(paused.realTime), seconds(straight.realTime) + 10, 0.02);
    EXPECT_NEAR(seconds(paused.watched), seconds(straight.watched), 0.02);
    EXPECT_EQ(paused.shown, straight.shown);  // the same pictures, none lost or added
    ASSERT_GE(paused.states.size(), 2U);
    EXPECT_TRUE(std::any_of(paused.states.begin(), paused.states.end(),
                            [](const auto& state) { return state.paused; }));
    EXPECT_FALSE(paused.states.back().paused);
}

TEST(WatchControls, RightLeftAndHomeGoToTheLiftsAndBackAndEscStops) {
    const std::string text = readText(kData / "replays" / "four-lifts.keys");
    const std::vector<Picture> ends = liftEnds(text);
    const Watch straight = watch(text, {});

    // Right from the title, then Right again during the first lift: the second lift's part
    // follows the title at once, and the first lift's end is never shown.
    const Watch skipped = watch(text, {{200ms, kRight}, {1s, kRight}});
    EXPECT_FALSE(wasShown(skipped, ends[0]));
    for (std::size_t i = 1; i < ends.size(); ++i) {
        EXPECT_TRUE(wasShown(skipped, ends[i])) << "lift " << i + 1;
    }
    EXPECT_LT(skipped.realTime, straight.realTime - 1500ms);
    EXPECT_EQ(skipped.states.back().lift, 4);

    // Home after a while plays it all again from the start; Left in the first seconds of a
    // lift goes to the one before it.
    const Watch again = watch(text, {{3s, kHome}});
    EXPECT_NEAR(seconds(again.realTime), 3 + seconds(straight.realTime), 0.05);
    const Watch back = watch(text, {{200ms, kRight}, {500ms, kRight}, {800ms, kLeft}});
    EXPECT_TRUE(wasShown(back, ends[0]));

    // Esc stops it where it is.
    const Watch stopped = watch(text, {{2s, kEscape}});
    EXPECT_TRUE(stopped.stopped);
    EXPECT_NEAR(seconds(stopped.realTime), 2, 0.01);
}

}  // namespace
