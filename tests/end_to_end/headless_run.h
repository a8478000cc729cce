#pragma once

// Runs the built game with a key script on the simulated PC, in the current directory, and
// reads back what it left: exit status, terminal output, screenshots.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "platform/screen_reader.h"
#include "support/golden_image.h"
#include "support/scratch_directory.h"

#ifndef VARSTAPUNTO_BINARY
#define VARSTAPUNTO_BINARY ""  // not built yet: every run fails
#endif

namespace end_to_end {

using testing_support::expectGolden;
using testing_support::ScratchDirectory;

struct RunOutcome {
    int status = -1;
    std::string terminal;  // the game's standard output: its terminal, in UTF-8
    std::string errors;    // standard error
};

inline std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

// `varstapunto --headless script.txt OPTIONS` with the script written to the current
// directory first.
inline RunOutcome runHeadless(const std::string& script,
                              const std::vector<std::string>& options = {}) {
    EXPECT_NE(std::string(VARSTAPUNTO_BINARY), "") << "the game's program is not built";
    ScratchDirectory::write("script.txt", script);
    std::string command = quoted(VARSTAPUNTO_BINARY) + " --headless script.txt";
    for (const std::string& option : options) {
        command += " " + quoted(option);
    }
    command += " >stdout.txt 2>stderr.txt";
    const int wait = std::system(command.c_str());
    RunOutcome run;
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.terminal = ScratchDirectory::read("stdout.txt");
    run.errors = ScratchDirectory::read("stderr.txt");
    return run;
}

// The characters of one text row (from 1) of a screenshot, trailing blanks dropped: each
// 8 x 8 cell read back through the font, '?' where no glyph fits.
inline std::string textRow(const platform::IndexedImage& image, int row) {
    const auto pixelAt = [&](int x, int y) {
        return image.pixels[static_cast<std::size_t>(y * image.width + x)];
    };
    return platform::rowCharacters(
        [&](int column) { return platform::glyphCharacter(pixelAt, row, column); },
        image.width / 8);
}

}  // namespace end_to_end
