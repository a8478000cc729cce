#include "platform/sdl/controllers.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_machine.h"
#include "support/scratch_directory.h"
#include "virtual_clock.h"
#include "virtual_controller.h"

namespace {

using namespace std::chrono_literals;
using platform::KeyEvent;
using platform::sdl::SdlMachine;
using testing_support::VirtualController;

// The machine on SDL's offscreen desktop, whose window never has the keyboard's focus: the
// controllers play for it all the same. Time passes in the machine's waits.
class ControllersTest : public testing::Test {
  protected:
    ControllersTest() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
    ~ControllersTest() override {
        first_.reset();
        second_.reset();
        machine_.reset();
    }

    SdlMachine& start(const std::filesystem::path& deviceFolder = "/dev/input") {
        SdlMachine::Options options;
        options.clock = &clock_;
        options.deviceFolder = deviceFolder;
        machine_.emplace(options);
        machine_->attachDisplay(display_);
        display_.mode = platform::VideoMode::Graphics;
        ++display_.generation;
        machine_->present();
        return *machine_;
    }

    std::string takeKeys() {
        std::string keys;
        while (const auto key = machine_->pollKey()) {
            keys.push_back(static_cast<char>(key->code));
        }
        return keys;
    }

    testing_support::ScratchDirectory directory_;
    platform::DisplayMemory display_;
    testing_support::VirtualClock clock_;
    std::optional<SdlMachine> machine_;
    std::optional<VirtualController> first_;
    std::optional<VirtualController> second_;
};

TEST_F(ControllersTest, EveryButtonAndTriggerAsItsKey) {
    start();
    first_.emplace();  // plugged in after the start
    EXPECT_EQ(takeKeys(), "");
    for (const auto button :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_B,
          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
          SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE,
          SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {
        first_->tap(button);
    }
    EXPECT_EQ(takeKeys(), "jjkk+-v  q");
    // A trigger pressed a little gives nothing; past half way, its key.
    first_->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.3);
    EXPECT_EQ(takeKeys(), "");
    first_->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.8);
    first_->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    first_->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    EXPECT_EQ(takeKeys(), "jk");
}

TEST_F(ControllersTest, PluggedInBeforeTheStartSeveralAtOnceAndOneUnpluggedLosesNothing) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    first_.emplace();
    start();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the machine's own start keeps them going
    second_.emplace();
    EXPECT_EQ(takeKeys(), "");
    first_->tap(SDL_CONTROLLER_BUTTON_A);
    second_->tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(takeKeys(), "jk");
    // Pressed and unplugged before the program looked: the press still counts.
    first_->set(SDL_CONTROLLER_BUTTON_B, true);
    first_->unplug();
    second_->tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(takeKeys(), "kj");
    first_.emplace();
    EXPECT_EQ(takeKeys(), "");
    first_->tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(takeKeys(), "k");
}

TEST_F(ControllersTest, AButtonEndsAWaitForAKeyAndAHeldDpadRepeats) {
    SdlMachine& machine = start();
    first_.emplace();
    EXPECT_EQ(takeKeys(), "");
    // A button pressed while the program sleeps in its wait: seen at the program's next look
    // at the controllers, half a display refresh later at most.
    constexpr auto kHalfARefresh = std::chrono::microseconds(1'000'000 / 120);
    const auto limit = 30s;
    const auto pressed = clock_.now() + 50ms;
    clock_.at(pressed, [this] { first_->set(SDL_CONTROLLER_BUTTON_A, true, false); });
    machine.waitForKey(limit);
    EXPECT_GE(clock_.now(), pressed);
    EXPECT_LE(clock_.now() - pressed, kHalfARefresh);
    EXPECT_EQ(takeKeys(), "j");
    // A held D-pad: the wait ends with its repeat, at the repeat delay.
    first_->set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(takeKeys(), "+");
    const auto held = clock_.now();
    machine.waitForKey(limit);
    EXPECT_GE(clock_.now() - held, platform::kRepeatDelay);
    EXPECT_LE(clock_.now() - held, platform::kRepeatDelay + kHalfARefresh);
    EXPECT_EQ(takeKeys(), "+");
    first_->set(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    machine.waitForKey(600ms);
    EXPECT_EQ(takeKeys(), "");
}

// A name made in the folder of devices at `t`; the action ends when the watch's event (a user
// event, as the watch's thread pushes it) is in SDL's queue, which the wait then finds there.
void makeDeviceAt(testing_support::VirtualClock& clock, std::chrono::steady_clock::time_point t,
                  std::filesystem::path name, bool folder) {
    clock.at(t, [name = std::move(name), folder] {
        SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);
        if (folder) {
            std::filesystem::create_directory(name);
        } else {
            std::ofstream(name).put('\n');
        }
        for (int tries = 0; SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT) != SDL_TRUE; ++tries) {
            if (tries == 100'000) {
                ADD_FAILURE() << "the watch never told of " << name;
                return;
            }
            SDL_Delay(1);
        }
    });
}

void typeAt(testing_support::VirtualClock& clock, std::chrono::steady_clock::time_point t) {
    clock.at(t, [] {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.text[0] = 'j';
        SDL_PushEvent(&event);
    });
}

TEST_F(ControllersTest, WithNoneInTheWaitHasNoEndButADeviceAppearingEndsIt) {
    struct Case {
        const char* what;
        bool folderAtStart;
        // What appears, as seconds after the start and the name made in the folder's parent
        // (a name ending in / is a folder).
        std::vector<std::pair<int, std::string>> appearing;
    };
    const Case cases[] = {
        {"nothing appears", true, {}},
        {"a device node", true, {{5, "input/event7"}}},
        {"two in turn", true, {{5, "input/event7"}, {20, "input/js0"}}},
        {"the folder itself, then a node in it", false, {{5, "input/"}, {20, "input/event3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = directory_.path() / "input";
        std::filesystem::remove_all(folder);
        if (c.folderAtStart) {
            std::filesystem::create_directory(folder);
        }
        clock_ = testing_support::VirtualClock{};
        SdlMachine& machine = start(folder);
        const auto started = clock_.now();
        const auto waitsBefore = clock_.waits().size();
        std::vector<std::chrono::steady_clock::time_point> wakes;
        for (const auto& [seconds, name] : c.appearing) {
            const auto at = started + std::chrono::seconds(seconds);
            const bool isFolder = name.back() == '/';
            makeDeviceAt(clock_, at,
                         directory_.path() / (isFolder ? name.substr(0, name.size() - 1) : name),
                         isFolder);
            wakes.push_back(at);
        }
        const auto typed = started + 40s;
        typeAt(clock_, typed);
        wakes.push_back(typed);
        machine.waitForKey(std::nullopt);
        EXPECT_EQ(takeKeys(), "j");
        // Waits without end, each ended by what appeared (or the key); after a device, looks
        // at a short interval for a few seconds, while SDL gets to know it.
        std::vector<std::chrono::steady_clock::time_point> endless;
        for (auto wait = clock_.waits().begin() + static_cast<std::ptrdiff_t>(waitsBefore);
             wait != clock_.waits().end(); ++wait) {
            if (!wait->timeout) {
                endless.push_back(wait->ended);
                continue;
            }
            ASSERT_FALSE(endless.empty()) << "a timed wait before any device";
            EXPECT_LE(*wait->timeout, 100ms);
            EXPECT_LE(wait->ended - endless.back(), 3100ms);
        }
        EXPECT_EQ(endless, wakes);
        machine_.reset();
    }
}

}  // namespace
