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

#include "platform/font8x8.h"
#include "platform/png/png_file.h"
#include "platform/scratch_directory.h"
#include "platform/screen_image.h"

#ifndef VARSTAPUNTO_BINARY
#define VARSTAPUNTO_BINARY ""  // not built yet: every run fails
#endif

namespace end_to_end {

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
    std::string text;
    for (int column = 0; column * 8 < image.width; ++column) {
        platform::Glyph shape{};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(((row - 1) * 8 + y) * image.width + column * 8 + x);
                if (image.pixels[at] != 0) {
                    shape[y] = static_cast<std::uint8_t>(shape[y] | (0x80 >> x));
                }
            }
        }
        char found = '?';
        for (int code = 32; code < 256 + 32; ++code) {
            if (platform::glyph(static_cast<std::uint8_t>(code)) == shape) {
                found = static_cast<char>(code);
                break;
            }
        }
        text.push_back(found);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Golden screenshots live in tests/data. To make them again (after looking at the new ones),
// run the end-to-end tests with VARSTAPUNTO_REGENERATE_GOLDEN=1: each screenshot then
// replaces its golden file. A mismatch leaves the new picture beside the golden one as
// NAME.png.actual.
inline void expectGolden(const std::string& screenshot, const std::string& golden) {
    const std::string goldenPath = std::string(TEST_DATA_DIR) + "/" + golden;
    const std::optional<platform::IndexedImage> actual = platform::png::readPng(screenshot);
    ASSERT_TRUE(actual) << "no screenshot " << screenshot;
    if (std::getenv("VARSTAPUNTO_REGENERATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(screenshot, goldenPath,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::optional<platform::IndexedImage> expected = platform::png::readPng(goldenPath);
    ASSERT_TRUE(expected) << "no golden picture " << goldenPath;
    if (!(*actual == *expected)) {
        std::filesystem::copy_file(screenshot, goldenPath + ".actual",
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << screenshot << " differs from " << goldenPath << "; see " << goldenPath
                      << ".actual";
    }
}

}  // namespace end_to_end
