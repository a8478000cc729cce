/*
 * Checks where the game looks for its record, with a window and without one. With a window and no
 * --dir, the place is a directory under the player's data home, which gets the default record if
 * it has none; a directory given by --dir is used as it stands. The answer for the window is
 * either a place or a message, so the tests look at which alternative they hold before they use
 * it.
 */
#include "app/record_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "support/environment.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::environmentOf;
using testing_support::ScratchDirectory;

app::Options withDirectory(std::optional<std::string> directory) {
    app::Options options;
    options.recordDirectory = std::move(directory);
    return options;
}

class RecordPlace : public testing::Test {
  protected:
    ScratchDirectory scratch_;
};

TEST_F(RecordPlace, TheWindowSeedsThePlayersDataDirectory) {
    const auto environment = environmentOf({{"XDG_DATA_HOME", (scratch_.path() / "data")}});
    const auto chosen = app::desktopRecordPlace(withDirectory(std::nullopt), environment);
    ASSERT_TRUE(std::holds_alternative<app::RecordPlace>(chosen));
    const auto& place = std::get<app::RecordPlace>(chosen);
    EXPECT_EQ(place.directory, scratch_.path() / "data" / "varstapunto");
    EXPECT_TRUE(place.playersOwn);
    // The seeded file equals the default record byte for byte.
    EXPECT_EQ(ScratchDirectory::read(place.directory / "paino.enk"),
              ScratchDirectory::read(app::defaultRecordFile()));

    // A record set since then stays.
    ScratchDirectory::write(place.directory / "paino.enk", "110,\"Matti\",17278\r\n");
    EXPECT_TRUE(std::holds_alternative<app::RecordPlace>(
        app::desktopRecordPlace(withDirectory(std::nullopt), environment)));
    // The second call finds a record and must leave it alone, or each start would wipe out the
    // player's best lift.
    EXPECT_EQ(ScratchDirectory::read(place.directory / "paino.enk"), "110,\"Matti\",17278\r\n");
}

TEST_F(RecordPlace, DirIsTakenAsGivenAndNeverSeeded) {
    const auto environment = environmentOf({{"XDG_DATA_HOME", (scratch_.path() / "data")}});
    fs::create_directory("mine");
    // Three spellings of one directory; each must come out as the same absolute, normalised path.
    for (const std::string directory : {"mine", "./mine/", "mine/../mine"}) {
        SCOPED_TRACE(directory);
        const auto chosen = app::desktopRecordPlace(withDirectory(directory), environment);
        ASSERT_TRUE(std::holds_alternative<app::RecordPlace>(chosen));
        EXPECT_EQ(std::get<app::RecordPlace>(chosen).directory, scratch_.path() / "mine");
        EXPECT_FALSE(std::get<app::RecordPlace>(chosen).playersOwn);
        EXPECT_EQ(app::headlessRecordPlace(withDirectory(directory)).directory,
                  scratch_.path() / "mine");
    }
    EXPECT_FALSE(fs::exists("mine/paino.enk"));
    // With --dir given, the data home from the environment is not even created.
    EXPECT_FALSE(fs::exists("data"));
    // Without a window and without --dir, the record is looked for in the current directory.
    EXPECT_EQ(app::headlessRecordPlace(withDirectory(std::nullopt)).directory, scratch_.path());
}

TEST_F(RecordPlace, TheWindowWithoutAnyHomeSaysSo) {
    // An empty environment names no home, so the answer is a message that points to the option
    // that helps.
    const auto chosen = app::desktopRecordPlace(withDirectory(std::nullopt), environmentOf({}));
    ASSERT_TRUE(std::holds_alternative<std::string>(chosen));
    EXPECT_NE(std::get<std::string>(chosen).find("--dir DIR"), std::string::npos);
}

}  // namespace
