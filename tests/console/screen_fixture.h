#pragma once

// A console screen, keyboard and drawing on a quiet simulated PC, and ways to read the screen
// back as text and pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "console/drawing.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/text_screen.h"
#include "platform/display_memory.h"
#include "platform/memory_file_system.h"
#include "platform/screen_reader.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/quiet_pc.h"

namespace console::testing {

using Point = std::pair<int, int>;  // x, y
using Points = std::set<Point>;
using platform::simulated_pc::Nanoseconds;
using platform::simulated_pc::SimulatedPc;
using testing_support::quietOptions;

// The pixels of the graphics screen that are not colour 0.
inline Points litPixels(const platform::DisplayMemory& display) {
    Points points;
    for (int y = 0; y < platform::kGraphicsHeight; ++y) {
        for (int x = 0; x < platform::kGraphicsWidth; ++x) {
            if (display.pixel(x, y) != 0) {
                points.insert({x, y});
            }
        }
    }
    return points;
}

// The characters a screen shows, as the shipping screen reader reads them.
using platform::cellCharacter;
using platform::rowText;

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() {
        pc.attachDisplay(screen.display());
        pc.setEndWhenIdle(false);  // polls of an empty keyboard go on
    }

    const platform::DisplayMemory& display() const { return screen.display(); }

    // Ordinary keys, one per character, all reaching the keyboard at `at`.
    void type(std::string_view keys, Nanoseconds at = Nanoseconds{0}) {
        for (char key : keys) {
            pc.queueKey(at, platform::KeyEvent{static_cast<std::uint8_t>(key), 0});
        }
    }
    void typeExtended(std::uint8_t scan, Nanoseconds at = Nanoseconds{0}) {
        pc.queueKey(at, platform::KeyEvent{0, scan});
    }

    platform::MemoryFileSystem noFiles;
    SimulatedPc pc{quietOptions(), noFiles};
    Keyboard keyboard{pc};
    TextScreen screen{pc, keyboard};
    LineInput lineInput{pc, screen, keyboard};
    Drawing drawing{pc, screen};
};

}  // namespace console::testing
