/*
 * Checks which replay scripts replayRefusal accepts, and that its refusals name the cause or the
 * line.
 */
#include "platform/web/watched_replay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::web::kLongestReplay;
using platform::web::replayRefusal;

TEST(WatchedReplay, ThePageWatchesOnlyWholeScriptsOfABoundedSize) {
    const std::string comment = "# a replay\n";
    std::string longest = comment;
    // Filling with '#' keeps it all one comment line, and the newline brings it to exactly
    // kLongestReplay bytes, the largest size accepted.
    longest.resize(kLongestReplay - 1, '#');
    longest += '\n';
    struct ReplayCase {
        std::string script;
        std::string refusal;  // "" when it is watched; else a part of the words
    };
    const ReplayCase cases[] = {
        {"0.5 key j\n1 end\n", ""},
        {longest, ""},
        {longest + "#", "longer than 1 MiB"},
        {std::string("0.5 key j\n1 type M\0tti\n", 23), "line 2: a NUL character is no key"},
        {"0.5 key j\nhello\n", "line 2:"},
    };
    for (const auto& [script, refusal] : cases) {
        const std::string said = replayRefusal(script);
        if (refusal.empty()) {
            EXPECT_EQ(said, "") << script.substr(0, 40);
        } else {
            // Only a part of the message is compared, so its remaining words may change.
            EXPECT_NE(said.find(refusal), std::string::npos) << said;
        }
    }
}

}  // namespace
