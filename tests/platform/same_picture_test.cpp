#include <gtest/gtest.h>

#include "platform/display_memory.h"

namespace {

using platform::DisplayMemory;
using platform::VideoMode;

DisplayMemory inMode(VideoMode mode, int columns = 40) {
    DisplayMemory display;
    display.mode = mode;
    display.textColumns = columns;
    return display;
}

TEST(SamePicture, OnlyWhatTheScreenShowsCounts) {
    const DisplayMemory graphics = inMode(VideoMode::Graphics);
    const DisplayMemory text = inMode(VideoMode::Text);
    EXPECT_TRUE(samePicture(graphics, graphics));
    EXPECT_FALSE(samePicture(graphics, text));  // same blank memory, another mode

    DisplayMemory drawn = graphics;
    drawn.pixel(319, 199) = 1;
    EXPECT_FALSE(samePicture(graphics, drawn));
    drawn = graphics;
    drawn.cell(0, 0).character = 'A';  // the text grid is not shown on the graphics screen
    EXPECT_TRUE(samePicture(graphics, drawn));

    DisplayMemory typed = text;
    typed.cell(24, 39).background = 4;
    EXPECT_FALSE(samePicture(text, typed));
    typed = text;
    typed.cells[platform::kTextRows * 40].character = 'A';  // past the 25 x 40 cells shown
    EXPECT_TRUE(samePicture(text, typed));
    EXPECT_FALSE(samePicture(text, inMode(VideoMode::Text, 80)));

    DisplayMemory startup = inMode(VideoMode::Startup);
    DisplayMemory other = startup;
    other.pixel(0, 0) = 15;  // the starting screen has no picture at all
    EXPECT_TRUE(samePicture(startup, other));
}

}  // namespace
