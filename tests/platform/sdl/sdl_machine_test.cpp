#include "platform/sdl/sdl_machine.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "guide/guide.h"
#include "guide/subtitles.h"
#include "platform/guidance.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"
#include "support/scratch_directory.h"
#include "virtual_clock.h"

namespace {

using namespace std::chrono_literals;
using platform::CloseRequested;
using platform::KeyEvent;
using platform::VideoMode;
using platform::sdl::SdlMachine;

// The machine on SDL's offscreen desktop: a window and a renderer without a display, events
// pushed by the test as the desktop would send them, and time that passes in its waits.
class SdlMachineTest : public testing::Test {
  protected:
    SdlMachineTest() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        SdlMachine::Options options;
        options.clock = &clock_;
        options.guidance = &guide_;
        machine_.emplace(options);
        machine_->attachDisplay(display_);
    }

    SdlMachine& machine() { return *machine_; }

    void showGraphics() {
        display_.mode = VideoMode::Graphics;
        display_.pixel(10, 20) = 14;
        ++display_.generation;
        machine().present();
    }

    static void pushKeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    static void pushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    static void pushQuit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }

    std::vector<KeyEvent> takeKeys() {
        std::vector<KeyEvent> keys;
        while (const auto key = machine().pollKey()) {
            keys.push_back(*key);
        }
        return keys;
    }

    testing_support::ScratchDirectory directory_;
    platform::DisplayMemory display_;
    testing_support::VirtualClock clock_;
    guide::Guide guide_;
    std::optional<SdlMachine> machine_;
};

TEST_F(SdlMachineTest, WindowOpensForTheGameScreensAndClosesForTheStartingScreen) {
    machine().present();
    EXPECT_FALSE(machine().windowOpen());  // the terminal is the starting screen
    showGraphics();
    EXPECT_TRUE(machine().windowOpen());
    display_.mode = VideoMode::Startup;
    machine().present();
    EXPECT_FALSE(machine().windowOpen());
}

TEST_F(SdlMachineTest, EachPressReachesTheProgramOnceAsThePcGivesIt) {
    showGraphics();
    pushKeyDown(SDLK_j);
    pushText("j");
    pushKeyDown(SDLK_j, KMOD_LSHIFT);
    pushText("J");
    pushKeyDown(SDLK_a);  // a dead key, or one the code page lacks: its text alone counts
    pushText("\xe2\x82\xac");
    pushText("\xc3\xa4");      // text with no key press (an input method)
    pushKeyDown(SDLK_RETURN);  // no text follows a key of its own
    pushKeyDown(SDLK_j, KMOD_LALT);
    pushText("j");  // the desktop's text for Alt+J: not a second key
    pushKeyDown(SDLK_c, KMOD_LCTRL);
    pushKeyDown(SDLK_LEFT, KMOD_NONE, 1);  // repeats as the desktop repeats
    pushKeyDown(SDLK_PLUS);
    pushText("+");
    pushKeyDown(SDLK_PLUS, KMOD_NONE, 1);
    pushText("+");
    const std::vector<KeyEvent> expected = {
        {'j', 0}, {'J', 0}, {0x84, 0}, {13, 0}, {0, 36}, {3, 0}, {0, 75}, {'+', 0}, {'+', 0},
    };
    EXPECT_EQ(takeKeys(), expected);
}

TEST_F(SdlMachineTest, PrintScreenWritesThePictureAndNeverReachesTheProgram) {
    showGraphics();
    pushKeyDown(SDLK_PRINTSCREEN);
    pushText("");                         // nothing else happens to the key's text either
    pushKeyDown(SDLK_RETURN, KMOD_LALT);  // Alt+Enter: full screen, not a key
    testing::internal::CaptureStderr();
    EXPECT_TRUE(takeKeys().empty());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::vector<std::string> names = directory_.names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex("varstapunto-[0-9]{8}-[0-9]{6}\\.png")))
        << names[0];
    EXPECT_EQ(said, "Screenshot " + names[0] + "\n");
    const auto shot = platform::png::readPng(names[0]);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(*shot, platform::imageAsSeen(platform::renderScreen(display_)));
    // The window says so for a moment.
    machine().waitForKey(std::chrono::milliseconds(40));
    EXPECT_NE(machine().windowTitle().find("screenshot saved as " + names[0]), std::string::npos)
        << machine().windowTitle();
}

TEST_F(SdlMachineTest, F1TogglesTheHelpBoxAndNeverReachesTheProgram) {
    showGraphics();
    pushKeyDown(SDLK_F1);
    pushKeyDown(SDLK_F1, KMOD_NONE, 1);  // held down: no flicker
    EXPECT_TRUE(takeKeys().empty());
    EXPECT_TRUE(machine().helpShown());
    pushKeyDown(SDLK_F1);
    EXPECT_TRUE(takeKeys().empty());
    EXPECT_FALSE(machine().helpShown());
}

TEST_F(SdlMachineTest, AClickOnTheWindowIsTheSpaceBar) {
    showGraphics();
    for (const int button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = static_cast<Uint8>(button);
        SDL_PushEvent(&event);
    }
    EXPECT_EQ(takeKeys(), (std::vector<KeyEvent>{{' ', 0}}));
}

TEST_F(SdlMachineTest, ACapitalTheGameIgnoresBringsTheCapsLockHint) {
    const auto play = platform::png::readPng(std::string(TEST_DATA_DIR) + "/play_120.png");
    ASSERT_TRUE(play.has_value());
    display_.mode = VideoMode::Graphics;
    std::copy(play->pixels.begin(), play->pixels.end(), display_.pixels.begin());
    ++display_.generation;
    machine().present();
    machine().waitForKey(std::chrono::milliseconds(40));
    const std::string title = machine().windowTitle();
    EXPECT_TRUE(title.starts_with("VARSTAPUNTO")) << title;
    EXPECT_EQ(title.find("Caps Lock"), std::string::npos);
    pushText("J");
    EXPECT_EQ(takeKeys(), (std::vector<KeyEvent>{{'J', 0}}));  // still the game's to ignore
    machine().waitForKey(std::chrono::milliseconds(40));
    EXPECT_NE(machine().windowTitle().find(guide::kCapsLockHint), std::string::npos)
        << machine().windowTitle();
}

TEST_F(SdlMachineTest, TheClockStandsStillWhileTheWindowIsHidden) {
    showGraphics();
    const auto windowEvent = [](SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(takeKeys().empty());
    const std::uint32_t tick = machine().tickCount();
    clock_.sleepUntil(clock_.now() + std::chrono::milliseconds(200));  // some four ticks
    EXPECT_EQ(machine().tickCount(), tick);
    // A tick wait while hidden waits for the window, and still hears it closed.
    pushQuit();
    EXPECT_THROW(machine().sleepUntilTickAfter(tick), CloseRequested);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(takeKeys().empty());
    // It goes on from where it stood.
    EXPECT_LE(machine().tickCount() - tick, 1u);
}

TEST_F(SdlMachineTest, ClosingTheWindowEndsTheNextPollOrWait) {
    showGraphics();
    pushKeyDown(SDLK_j);
    pushText("j");
    pushQuit();
    EXPECT_THROW(machine().pollKey(), CloseRequested);
    pushQuit();
    EXPECT_THROW(machine().waitForKey(std::chrono::seconds(10)), CloseRequested);
    pushQuit();
    EXPECT_THROW(machine().sleepUntilTickAfter(machine().tickCount()), CloseRequested);
}

TEST_F(SdlMachineTest, AWaitForAKeyEndsWithTheKeyOrAtItsLimit) {
    showGraphics();
    // A key typed in the wait ends it then.
    const auto typed = clock_.now() + std::chrono::milliseconds(70);
    clock_.at(typed, [] { pushText("k"); });
    machine().waitForKey(std::chrono::seconds(60));
    EXPECT_EQ(clock_.now(), typed);
    EXPECT_EQ(takeKeys(), (std::vector<KeyEvent>{{'k', 0}}));
    // Without a key it lasts its whole limit.
    const auto shortLimit = std::chrono::milliseconds(30);
    const auto began = clock_.now();
    machine().waitForKey(shortLimit);
    EXPECT_EQ(clock_.now() - began, shortLimit);
    EXPECT_EQ(takeKeys(), std::vector<KeyEvent>{});
    // With no limit it lasts until the key.
    pushText("j");
    machine().waitForKey(std::nullopt);
    EXPECT_EQ(takeKeys(), (std::vector<KeyEvent>{{'j', 0}}));
}

TEST_F(SdlMachineTest, TheTickWaitEndsOnTheNextTickAtThePcsPaceOnABusyMachine) {
    // A wait for a processor that made the program miss a tick holds the clock back, so even
    // on a busy machine the wait ends in the tick after the one it was given; a late wake
    // within the tick does not, nor a wait before the sleep, so the ticks keep the PC's pace.
    struct Case {
        const char* what;
        std::chrono::milliseconds late;
        bool pace;  // whether the ticks keep the PC's pace
        std::chrono::milliseconds before = 0ms;
    };
    const Case cases[] = {
        {"on time", 0ms, true},
        {"every wake 5 ms late", 5ms, true},
        {"every wake later than a tick", 80ms, false},
        {"20 ms waited before each sleep, every wake 5 ms late", 5ms, true, 20ms},
    };
    constexpr int kTicks = 36;
    const auto ticksTime = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(kTicks * platform::kTickSeconds));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock_.wakeLate(c.late);
        clock_.waitBeforeSleeps(c.before);
        machine().sleepUntilTickAfter(machine().tickCount());
        const auto began = clock_.now();
        for (int i = 0; i < kTicks; ++i) {
            const std::uint32_t tick = machine().tickCount();
            machine().sleepUntilTickAfter(tick);
            EXPECT_EQ(machine().tickCount(), (tick + 1) % platform::kTicksPerDay);
        }
        if (c.pace) {
            EXPECT_LE(clock_.now() - began, ticksTime + 1ms);
            EXPECT_GE(clock_.now() - began, ticksTime - 1ms);
        }
    }
}

TEST_F(SdlMachineTest, TerminalTextIsUtf8AndTheEndFinishesItsLine) {
    testing::internal::CaptureStdout();
    machine().writeTerminal(" 12345 \n");
    machine().writeTerminal("Ol\x84t \x8e");
    machine().finish(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " 12345 \nOl\xc3\xa4t \xc3\x84\n");
}

TEST_F(SdlMachineTest, FilesAndEnvironmentAreTheSystemsOwn) {
    ::setenv("VARSTAPUNTO_TEST_HINT", "Yes", 1);
    EXPECT_EQ(machine().environment("VARSTAPUNTO_TEST_HINT"), "Yes");
    EXPECT_EQ(machine().environment("VARSTAPUNTO_TEST_UNSET"), std::nullopt);
    EXPECT_TRUE(machine().reserveWorkingMemory(99616));
    const auto missing = machine().files().openForReading("paino.enk");
    EXPECT_EQ(missing.failure, platform::FileFailure::FileNotFound);
}

// A guide on the play screen whose needed rate is known after a number of meter readings, each
// a step of its search.
class SearchingGuide : public platform::Guidance {
  public:
    explicit SearchingGuide(int steps) : steps_(steps) {}
    platform::ScreenWords wordsFor(const platform::DisplayMemory&, std::string_view,
                                   platform::InputKind) override {
        return {};
    }
    std::string typingHint(const platform::DisplayMemory&, std::uint8_t) override { return {}; }
    platform::MeterReading meter() override {
        steps_ = std::max(0, steps_ - 1);
        platform::MeterReading reading;
        reading.shows = platform::MeterReading::Shows::Weight;
        reading.weightKg = 50;
        reading.rateKnown = known();
        return reading;
    }
    std::optional<platform::LiftTrace> lastLift() override { return std::nullopt; }
    platform::DisplayMemory englishPicture(const platform::DisplayMemory& display) override {
        return display;
    }
    bool known() const { return steps_ == 0; }

  private:
    int steps_;
};

TEST(SdlMachineStripTest, TheNeededRateIsSoughtAtEachRefreshNotAtTheNextKey) {
    // Left to the player's next event, the search's step took the refresh that the key's own
    // picture wanted, and held that picture back a whole refresh.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    const char* locale = std::getenv("LC_ALL");
    const std::optional<std::string> keptLocale =
        locale != nullptr ? std::optional<std::string>(locale) : std::nullopt;
    ::setenv("LC_ALL", "C", 1);  // the strip is shown outside a Finnish locale
    testing_support::VirtualClock clock;
    SearchingGuide guide(8);
    platform::DisplayMemory display;
    SdlMachine::Options options;
    options.clock = &clock;
    options.guidance = &guide;
    {
        SdlMachine machine(options);
        machine.attachDisplay(display);
        display.mode = VideoMode::Graphics;
        ++display.generation;
        machine.present();
        bool knownAtKey = false;
        clock.at(clock.now() + 1s, [&] {
            knownAtKey = guide.known();
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::strncpy(event.text.text, "+", sizeof event.text.text - 1);
            SDL_PushEvent(&event);
        });
        machine.waitForKey(std::nullopt);
        EXPECT_TRUE(knownAtKey);
        // Once it is known and shown, the wait sleeps until the key: no wake-ups.
        ASSERT_FALSE(clock.waits().empty());
        EXPECT_EQ(clock.waits().back().timeout, std::nullopt);
        EXPECT_EQ(machine.pollKey(), (KeyEvent{'+', 0}));
    }
    if (keptLocale) {
        ::setenv("LC_ALL", keptLocale->c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

}  // namespace
