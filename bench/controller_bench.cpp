// For bench/desktop.sh: the game in a window, played with a game controller of SDL's own (a
// virtual joystick). A second thread presses the D-pad's up on the idle play screen every
// 1.3 s and writes the moment of each press to SENT_FILE, as the keyboard's figures write the
// moments of xdotool's keys; the platform's trace (VARSTAPUNTO_TRACE) says when the key was
// taken and its picture shown. Then it measures the idle play screen with the controller
// plugged in, while in use and at rest (IDLE_SECONDS), and ends the game with Back, Back.
//   varstapunto-controller-bench SENT_FILE PRESSES IDLE_SECONDS   (in the record's directory)

#include <SDL.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <thread>

#include "console/console.h"
#include "game/flow.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/virtual_controller.h"

namespace {

using namespace std::chrono_literals;

std::uint64_t wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U +
           static_cast<std::uint64_t>(now.tv_nsec);
}

struct Use {
    double cpuSeconds;
    long wakeUps;
};

Use processUse() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(use.ru_utime) + seconds(use.ru_stime), use.ru_nvcsw};
}

// The button down, seen at the program's own next look at the controllers, and up again.
void press(testing_support::VirtualController& controller, SDL_GameControllerButton button) {
    controller.set(button, true, false);
    std::this_thread::sleep_for(50ms);
    controller.set(button, false, false);
}

}  // namespace

// A failure to start (no display, no controller of SDL's own) is said, and fails the run.
int main(int argc, char** argv) try {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SENT_FILE PRESSES IDLE_SECONDS\n", argv[0]);
        return 2;
    }
    std::FILE* sent = std::fopen(argv[1], "w");
    if (sent == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const int presses = std::atoi(argv[2]);
    const int idleSeconds = std::atoi(argv[3]);
    // The terminal's text (the check number) on standard error, away from the figures.
    platform::sdl::SdlMachine::Options options;
    options.terminalOnStandardError = true;
    platform::sdl::SdlMachine machine(options);
    testing_support::VirtualController controller;
    std::thread player([&] {
        std::this_thread::sleep_for(1500ms);
        press(controller, SDL_CONTROLLER_BUTTON_A);  // the title goes on to the play screen
        std::this_thread::sleep_for(1s);
        for (int i = 0; i < presses; ++i) {
            std::this_thread::sleep_for(1300ms);
            std::fprintf(sent, "%" PRIu64 "\n", wallClockNs());
            std::fflush(sent);
            press(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
        }
        // In use (the program looks at the controller often), then at rest.
        const auto idle = [](const char* what, std::chrono::seconds seconds) {
            const Use before = processUse();
            std::this_thread::sleep_for(seconds);
            const Use after = processUse();
            const auto span = static_cast<double>(seconds.count());
            std::printf(
                "  idle play screen, a controller %s: %.2f wake-ups/s, %.4f%% of one core\n", what,
                static_cast<double>(after.wakeUps - before.wakeUps) / span,
                100 * (after.cpuSeconds - before.cpuSeconds) / span);
        };
        std::this_thread::sleep_for(1s);
        idle("in use (its last press under 10 s ago)", 8s);
        std::this_thread::sleep_for(2s);
        idle("at rest", std::chrono::seconds(idleSeconds));
        press(controller, SDL_CONTROLLER_BUTTON_BACK);
        std::this_thread::sleep_for(300ms);
        press(controller, SDL_CONTROLLER_BUTTON_BACK);
    });
    const int status = console::runProgram(machine, game::run);
    player.join();
    std::fclose(sent);
    return status;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
}
