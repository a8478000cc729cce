#pragma once

// Screenshots checked against the golden pictures in tests/data.
//
// The goldens are made by the game itself: scripts/update-goldens runs every test with
// VARSTAPUNTO_REGENERATE_GOLDEN=1, which makes each check below write its screenshot over a
// golden whose pixels differ (and only then, so an unchanged picture stays byte for byte).
// Without it a mismatch fails, says how many pixels differ and where the first one is, and
// leaves the new picture beside the golden one as NAME.png.actual.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/png_file.h"
#include "platform/screen_image.h"

namespace testing_support {

// How two pictures differ, in words; nothing when they are the same.
inline std::optional<std::string> imageDifference(const platform::IndexedImage& actual,
                                                  const platform::IndexedImage& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return "the size is " + std::to_string(actual.width) + " x " +
               std::to_string(actual.height) + ", not " + std::to_string(expected.width) + " x " +
               std::to_string(expected.height);
    }
    std::size_t count = 0;
    std::size_t first = 0;
    for (std::size_t i = actual.pixels.size(); i-- > 0;) {
        if (actual.pixels[i] != expected.pixels[i]) {
            ++count;
            first = i;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::size_t>(actual.width);
    return std::to_string(count) + (count == 1 ? " pixel differs" : " pixels differ") +
           "; the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ") is colour " + std::to_string(actual.pixels[first]) +
           ", not " + std::to_string(expected.pixels[first]);
}

inline void expectGolden(const std::string& screenshot, const std::string& golden) {
    namespace fs = std::filesystem;
    const fs::path goldenPath = fs::path(TEST_DATA_DIR) / golden;
    const fs::path actualPath = fs::path(goldenPath) += ".actual";
    const std::optional<platform::IndexedImage> actual = platform::png::readPng(screenshot);
    ASSERT_TRUE(actual) << "no screenshot " << screenshot;
    const std::optional<platform::IndexedImage> expected = platform::png::readPng(goldenPath);
    const std::optional<std::string> difference =
        expected ? imageDifference(*actual, *expected) : "there is no golden picture";
    if (!difference) {
        return;
    }
    if (std::getenv("VARSTAPUNTO_REGENERATE_GOLDEN") != nullptr) {
        fs::remove(actualPath);
        // Through a file of its own and a rename: tests that share a golden may run at once,
        // and neither may read the other's half-written file.
        const fs::path next = fs::path(goldenPath) += ".new-" + std::to_string(::getpid());
        fs::copy_file(screenshot, next, fs::copy_options::overwrite_existing);
        fs::rename(next, goldenPath);
        return;
    }
    fs::copy_file(screenshot, actualPath, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << screenshot << " differs from " << goldenPath.string() << ": " << *difference
                  << "; see " << actualPath.string();
}

}  // namespace testing_support
