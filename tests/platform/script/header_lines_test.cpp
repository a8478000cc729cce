#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "platform/memory_file_system.h"
#include "platform/script/recording_machine.h"
#include "support/quiet_pc.h"

namespace {

using namespace std::chrono_literals;
using platform::script::RecordingMachine;
using platform::simulated_pc::SimulatedPc;

// The script's first lines as the recorder writes them before anything happens.
std::string header(std::optional<std::string> recordFile) {
    platform::MemoryFileSystem noFiles;
    SimulatedPc pc(testing_support::quietOptions(23h + 59min + 59s + 900ms), noFiles);
    RecordingMachine::Options options;
    options.heading = "a session";
    options.recordFileAtStart = std::move(recordFile);
    const RecordingMachine recorder(pc, std::move(options));
    return recorder.script();
}

TEST(RecordingHeader, ClockLineAndTheRecordWhenItIsOneLine) {
    const struct {
        std::optional<std::string> recordFile;
        std::string header;
    } cases[] = {
        // The clock line is the start of the tick, which the simulated PC starts on too.
        {"100,\"J\x84rvi\",1\r\n",
         "# a session\nclock 23:59:59.888004\nrecord 100,\"J\xc3\xa4rvi\",1\n"},
        {"\r\n", "# a session\nclock 23:59:59.888004\nrecord \n"},
        {"100,\"Matti\",15707\r\n1\r\n", "# a session\nclock 23:59:59.888004\n"},
        {"100,\"Matti\",15707", "# a session\nclock 23:59:59.888004\n"},
        {std::nullopt, "# a session\nclock 23:59:59.888004\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(header(c.recordFile), c.header);
    }
}

}  // namespace
