/*
 * Checks that app::ScriptFile collects its lines in a second file beside the script and puts it in
 * the script's place only at sessionStarted(), so a session that never starts leaves the old
 * script as it was.
 */
#include "app/script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace {

// Binary mode keeps line ends as they are; a file that can't be opened reads as empty.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScriptFile, TheScriptReplacesTheFileOnlyOnceTheSessionHasStarted) {
    const testing_support::ScratchDirectory scratch;
    const std::filesystem::path& directory = scratch.path();
    const std::filesystem::path script = directory / "session.keys";
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    };
    std::ofstream(script) << "old\n";

    {
        app::ScriptFile neverStarted(script.string());  // no desktop, say
        EXPECT_TRUE(neverStarted.writeLine("1 key a"));
        EXPECT_EQ(readFile(script), "old\n");
        // Its new file is beside the old one, in the same directory, for the rename.
        EXPECT_EQ(names().size(), 2u);
    }
    // The object is gone here, and its unfinished file must have gone with it.
    EXPECT_EQ(readFile(script), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"session.keys"});

    {
        app::ScriptFile started(script.string());
        EXPECT_TRUE(started.writeLine("clock 12:00:00"));
        EXPECT_EQ(readFile(script), "old\n");
        started.sessionStarted();
        EXPECT_TRUE(started.writeLine("1 key b"));
        // The lines from before and after the start are both there while the object still lives,
        // so none waits for its destructor.
        EXPECT_EQ(readFile(script), "clock 12:00:00\n1 key b\n");
        EXPECT_FALSE(started.failed());
    }
    EXPECT_EQ(names(), std::vector<std::string>{"session.keys"});
}

TEST(ScriptFile, RefusesAScriptItCannotWrite) {
    // The directory is missing, so the constructor fails before any line is written.
    EXPECT_THROW(app::ScriptFile("/nonexistent-directory/session.keys"), std::runtime_error);
}

}  // namespace
