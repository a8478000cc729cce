#pragma once

// The game's screens on the console of a quiet simulated PC, in a scratch current directory
// that holds a valid record file (100 kg, "Matti").

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/screen_fixture.h"
#include "game/flow.h"
#include "game/game.h"
#include "platform/host.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/default_record.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace game::testing {

using platform::simulated_pc::Nanoseconds;
using platform::simulated_pc::SimulatedPc;
using testing_support::quietOptions;
using testing_support::ScratchDirectory;

using testing_support::kDefaultRecord;

// A key as the keyboard delivers it: a character, or code 0 and a scan code.
inline platform::KeyEvent key(char character) {
    return {static_cast<std::uint8_t>(character), 0};
}

// The console loaded and started, the game's variables as at program start.
class GameTest : public ::testing::Test {
  protected:
    explicit GameTest(SimulatedPc::Options options = quietOptions())
        : pc(std::move(options), *files) {
        ScratchDirectory::write("paino.enk", kDefaultRecord);
        pc.setEndWhenIdle(false);
        console.program.load();
        console.program.startProgram();
    }

    const platform::DisplayMemory& display() const { return console.screen.display(); }
    std::uint8_t pixel(int x, int y) const { return display().pixel(x, y); }

    // Keys that reach the keyboard now, in order.
    void press(std::string_view keys) {
        for (char character : keys) {
            pc.queueKey(pc.elapsed(), key(character));
        }
    }
    void enterGraphics() { console.screen.setScreenMode(7); }

    ScratchDirectory directory;  // first: the current directory of everything below
    std::unique_ptr<platform::FileSystem> files = platform::host::directoryFiles("");
    SimulatedPc pc;
    console::Console console{pc};
    Game game{console};
    GameVariables& v = game.variables;
};

// A whole program run on a simulated PC that ends when nothing is left to happen.
class ProgramRunTest : public ::testing::Test {
  protected:
    explicit ProgramRunTest(SimulatedPc::Options options = quietOptions())
        : pc(std::move(options), *files) {
        ScratchDirectory::write("paino.enk", kDefaultRecord);
    }

    void typeAt(Nanoseconds at, std::string_view keys) {
        for (char character : keys) {
            pc.queueKey(at, key(character));
        }
    }
    int runGame() { return console::runProgram(pc, game::run); }
    int runOnConsole(const std::function<void(console::Console&)>& body) {
        return console::runProgram(pc, body);
    }

    ScratchDirectory directory;  // first: the current directory of everything below
    std::unique_ptr<platform::FileSystem> files = platform::host::directoryFiles("");
    SimulatedPc pc;
};

}  // namespace game::testing
