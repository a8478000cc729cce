// The recorded sessions in tests/data/sessions, each played on the simulated PC to its
// expected terminal text, final picture and (for a session without a record line) record
// file. The same test runs natively and in the browser build under node.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/cp437.h"
#include "platform/memory_file_system.h"
#include "platform/screen_image.h"
#include "platform/script/replay.h"
#include "session_picture.h"
#include "support/quiet_pc.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kSessions = fs::path(TEST_DATA_DIR) / "sessions";
const fs::path kDefaultRecord = fs::path(TEST_DATA_DIR) / ".." / ".." / "data" / "paino.enk";

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Sessions, EachPlaysToItsTerminalTextFinalPictureAndRecordFile) {
    for (const char* name : {"new-record", "lost-lift", "midnight", "title-again"}) {
        SCOPED_TRACE(name);
        const auto text = readFile(kSessions / (std::string(name) + ".keys"));
        ASSERT_TRUE(text);
        auto parsed = platform::script::parseKeyScript(*text);
        ASSERT_TRUE(std::holds_alternative<platform::script::KeyScript>(parsed));
        auto& script = std::get<platform::script::KeyScript>(parsed);

        // A session without a record line starts from the game's default record.
        platform::MemoryFileSystem files;
        files.put(game::kRecordFileName,
                  script.recordFile ? *script.recordFile : readFile(kDefaultRecord).value());
        platform::simulated_pc::SimulatedPc pc(
            testing_support::quietOptions(script.startTimeOfDay.value_or(12h)), files);
        std::optional<platform::IndexedImage> final;
        platform::script::playScript(pc, script, [&](const platform::script::ScriptEvent&) {
            ASSERT_TRUE(pc.hasPicture());
            final = platform::renderScreen(*pc.display());
        });
        EXPECT_EQ(console::runProgram(pc, game::run), 0);

        EXPECT_EQ(platform::cp437ToUtf8(pc.terminalOutput()),
                  readFile(kSessions / (std::string(name) + ".txt")));
        ASSERT_TRUE(final.has_value()) << "no screenshot line";
        session_test::expectPicture(*final, "sessions/" + std::string(name) + ".png");
        if (!script.recordFile) {
            EXPECT_EQ(*files.find(game::kRecordFileName),
                      readFile(kSessions / (std::string(name) + ".enk")));
        }
    }
}

}  // namespace
