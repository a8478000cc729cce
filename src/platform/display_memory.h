#pragma once

// The display adapter's memory, as the console services write it and every platform shows it.

#include <array>
#include <cstdint>

namespace platform {

enum class VideoMode : std::uint8_t {
    Startup,   // the text screen the program was started from: the terminal stands for it
    Graphics,  // 320 x 200, 16 colours, a 40 x 25 grid of 8 x 8 character cells
    Text,      // 25 rows of textColumns (40 or 80) character cells
};

inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kTextRows = 25;
inline constexpr int kMaxTextColumns = 80;
inline constexpr int kCellSize = 8;

struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
};

struct DisplayMemory {
    VideoMode mode = VideoMode::Startup;

    // Graphics screen: one colour number 0..15 per pixel, row by row.
    std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight> pixels{};

    // Text screen: kTextRows rows of textColumns cells, row by row.
    int textColumns = 80;
    std::array<TextCell, kTextRows * kMaxTextColumns> cells{};

    // The text screen's blinking cursor (row and column from 0).
    bool textCursorShown = false;
    int textCursorRow = 0;
    int textCursorColumn = 0;

    // Raised by the console on every change, so a platform can tell whether to show it again.
    std::uint64_t generation = 0;

    std::uint8_t& pixel(int x, int y) { return pixels[y * kGraphicsWidth + x]; }
    std::uint8_t pixel(int x, int y) const { return pixels[y * kGraphicsWidth + x]; }
    TextCell& cell(int row, int column) { return cells[row * textColumns + column]; }
    const TextCell& cell(int row, int column) const { return cells[row * textColumns + column]; }
};

// Whether two screen memories show the same picture (the starting screen shows none).
bool samePicture(const DisplayMemory& a, const DisplayMemory& b);

}  // namespace platform
