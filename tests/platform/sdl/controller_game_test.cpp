// The whole game in the window, played with game controllers only (the name typed on the
// keyboard), on SDL's offscreen desktop.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "guide/guide.h"
#include "guide/subtitles.h"
#include "platform/screen_reader.h"
#include "platform/sdl/sdl_machine.h"
#include "support/scratch_directory.h"
#include "virtual_controller.h"

namespace {

using guide::Screen;
using testing_support::VirtualController;

// The window's machine, and a player who looks at the screen before each of the game's key
// polls and acts on what it shows. Every key the game takes is kept.
class Player : public platform::Machine {
  public:
    explicit Player(platform::sdl::SdlMachine& machine) : machine_(machine) {}

    std::vector<std::string> seen;  // what the player saw, in turn
    std::string keys;               // the keys the game took

    // Keeps the display for look(), which does nothing until this has been called, and passes it
    // on to the window.
    void attachDisplay(const platform::DisplayMemory& display) override {
        display_ = &display;
        machine_.attachDisplay(display);
    }
    void present() override { machine_.present(); }
    std::optional<platform::KeyEvent> pollKey() override {
        // The look comes before the machine's poll, so the player judges the screen as the game
        // left it when it asked for a key.
        look();
        const auto key = machine_.pollKey();
        if (key) {
            // Only the character is kept; a key known by its scan code alone would show up as a
            // zero.
            keys.push_back(static_cast<char>(key->code));
        }
        return key;
    }
    void consoleOperation() override { machine_.consoleOperation(); }
    std::uint32_t tickCount() override { return machine_.tickCount(); }
    void sleepUntilTickAfter(std::uint32_t tick) override { machine_.sleepUntilTickAfter(tick); }
    // Never long, so that the player looks again soon.
    void waitForKey(std::optional<std::chrono::microseconds>) override {
        // The time asked for is ignored. With no limit given, the game could otherwise wait for a
        // key that the player presses only at the next look.
        machine_.waitForKey(std::chrono::milliseconds(5));
    }
    platform::FileSystem& files() override { return machine_.files(); }
    void writeTerminal(std::string_view cp437) override { machine_.writeTerminal(cp437); }
    std::optional<std::string> environment(std::string_view name) override {
        return machine_.environment(name);
    }
    bool reserveWorkingMemory(std::size_t bytes) override {
        return machine_.reserveWorkingMemory(bytes);
    }
    void finish(int exitStatus) override {
        // Both controllers go before the machine finishes. Resetting an empty one does nothing, so
        // this also holds when the game ends before the second was plugged in.
        first_.reset();
        second_.reset();
        machine_.finish(exitStatus);
    }

  private:
    // The player's script, in order. A stage lasts until the screen shows what it waits for, then
    // makes its move and hands over to the next one, so each move is made once however often the
    // game polls.
    enum class Stage { Title, Plugged, Raise, Raised, Name, Typed, Lift, Result, Again, Quit };

    void see(std::string what) {
        // Many looks find the same screen, so only a change is noted. The title can still appear
        // twice, at the start and at the end, with other entries between.
        if (seen.empty() || seen.back() != what) {
            seen.push_back(std::move(what));
        }
    }

    static void type(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the field holds; as the event was zeroed, the text
        // always ends in a zero. The event goes through SDL's queue like typing in the window.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }

    void look() {
        if (display_ == nullptr) {
            return;
        }
        const Screen screen = guide::screenShown(*display_);
        const std::string row = platform::rowText(*display_, 18);
        const std::string weight = row.substr(0, row.find("KG") + 2);
        switch (stage_) {
            case Stage::Title:
                if (screen == Screen::Title) {
                    see("title");
                    first_.emplace();  // plugged in after the start
                    stage_ = Stage::Plugged;
                }
                break;
            case Stage::Plugged:
                // The game's poll has taken the plugging in: the controller plays.
                first_->tap(SDL_CONTROLLER_BUTTON_A);
                stage_ = Stage::Raise;
                break;
            case Stage::Raise:
                if (screen == Screen::Play && weight == "PAINO: 100 KG") {
                    see(weight);
                    first_->tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
                    stage_ = Stage::Raised;
                }
                break;
            case Stage::Raised:
                if (screen == Screen::Play && weight == "PAINO: 110 KG") {
                    see(weight);
                    first_->tap(SDL_CONTROLLER_BUTTON_Y);
                    stage_ = Stage::Name;
                }
                break;
            case Stage::Name:
                if (screen == Screen::NameEntry) {
                    see("name entry");
                    type("Pad");
                    first_->tap(SDL_CONTROLLER_BUTTON_START);
                    stage_ = Stage::Typed;
                }
                break;
            case Stage::Typed:
                if (screen == Screen::Play && platform::rowText(*display_, 20) == "Pad") {
                    see("name Pad");
                    first_->tap(SDL_CONTROLLER_BUTTON_B);
                    stage_ = Stage::Lift;
                }
                break;
            case Stage::Lift:
                lift(screen);
                break;
            case Stage::Result:
                if (screen == Screen::Play) {
                    see("play");
                    second_->tap(SDL_CONTROLLER_BUTTON_BACK);
                    stage_ = Stage::Again;
                }
                break;
            case Stage::Again:
                if (screen == Screen::Title) {
                    see("title");
                    second_->tap(SDL_CONTROLLER_BUTTON_BACK);
                    stage_ = Stage::Quit;
                }
                break;
            case Stage::Quit:
                break;
        }
    }

    // B and A in turn, one press a look. Half way a second controller is plugged in; the first
    // one's last press is made just before it is unplugged.
    void lift(Screen screen) {
        if (screen == Screen::NewRecord || screen == Screen::Won || screen == Screen::Lost) {
            see(screen == Screen::NewRecord ? "new record"
                : screen == Screen::Won     ? "won"
                                            : "lost");
            // The first controller was unplugged at the tenth press, so from here on the second
            // one makes the moves.
            second_->tap(SDL_CONTROLLER_BUTTON_START);
            stage_ = Stage::Result;
            return;
        }
        if (screen == Screen::Lift) {
            see("lift");
        }
        const auto button = presses_ % 2 == 0 ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_A;
        // Counted before the tests below, so they speak of the press being made now: the first
        // controller makes presses 1 to 9 and starts the tenth, and the second, plugged in at the
        // eighth, makes those from the eleventh on. The button was chosen before counting, so the
        // turns go on unbroken across the change.
        ++presses_;
        if (presses_ == 8) {
            second_.emplace();
        }
        if (presses_ < 10) {
            first_->tap(button);
        } else if (presses_ == 10) {
            // Pressed but not released: the unplugging comes while the button is down, and the
            // press must still reach the game, once.
            first_->set(button, true);
            first_->unplug();
        } else {
            second_->tap(button);
        }
    }

    platform::sdl::SdlMachine& machine_;
    const platform::DisplayMemory* display_ = nullptr;
    Stage stage_ = Stage::Title;
    int presses_ = 0;
    std::optional<VirtualController> first_;
    std::optional<VirtualController> second_;
};

TEST(ControllerGame, ALiftWonWithTwoControllersThatTakeTurns) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    testing_support::ScratchDirectory directory;
    testing_support::ScratchDirectory::write("paino.enk", "100,\"Matti\",15707\r\n");
    guide::Guide guide;  // it tells the controllers when a name is typed
    platform::sdl::SdlMachine::Options options;
    options.guidance = &guide;
    platform::sdl::SdlMachine machine(options);
    Player player(machine);
    testing::internal::CaptureStdout();
    const int status = console::runProgram(player, game::run);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    const std::vector<std::string> seen = {
        "title", "PAINO: 100 KG", "PAINO: 110 KG", "name entry", "name Pad",
        "lift",  "new record",    "play",          "title",
    };
    EXPECT_EQ(player.seen, seen);
    // Each press once, none lost to the unplugging: the lift's presses in turn, Start to go on
    // after it, Back twice to the end.
    std::string lift;
    for (int press = 0; press < static_cast<int>(player.keys.size()) - 8 - 3; ++press) {
        lift.push_back(press % 2 == 0 ? 'k' : 'j');
    }
    EXPECT_EQ(player.keys, "j+vPad\rk" + lift + " qq");
    EXPECT_GE(lift.size(), 27U);
    EXPECT_EQ(testing_support::ScratchDirectory::read("paino.enk"), "110,\"Pad\",10367\r\n");
}

}  // namespace
