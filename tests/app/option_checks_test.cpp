#include "app/option_checks.h"

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

// The file that --record FILE writes once the checks have passed.
std::optional<std::string> recordedTo(const std::string& file) {
    app::Options options;
    options.recordScript = file;
    EXPECT_EQ(app::checkAgainstTheSystem(options), std::nullopt) << file;
    return options.recordScript;
}

TEST(OptionChecks, RecordWritesTheFileItselfOrTheOneALinkPointsTo) {
    const ScratchDirectory scratch;
    ScratchDirectory::write("old.keys", "old\n");
    fs::create_directory("sessions");
    fs::create_symlink("old.keys", "link.keys");
    EXPECT_EQ(recordedTo("-"), "-");
    EXPECT_EQ(recordedTo("new.keys"), "new.keys");
    EXPECT_EQ(recordedTo("sessions/new.keys"), "sessions/new.keys");
    EXPECT_EQ(recordedTo("old.keys"), "old.keys");
    // The script replaces the file, and the link stays a link.
    EXPECT_EQ(recordedTo("link.keys"), (fs::canonical(scratch.path()) / "old.keys").string());
    EXPECT_TRUE(fs::is_symlink("link.keys"));
}

}  // namespace
