#pragma once

// What the page's program (web_main.cpp) and the functions it exports to the page's
// JavaScript (page_exports.cpp) share.

#include <optional>
#include <string>

#include "guide/guide.h"
#include "platform/script/recording_machine.h"

namespace app::web {

// Where the page keeps the record, and the replay of the lift that set it (replays::kKeptLiftName).
inline constexpr const char* kRecordDirectory = "/record";

struct PageState {
    const platform::script::RecordingMachine* session =
        nullptr;                            // the page's own game, while it runs
    std::optional<bool> sessionKept;        // what the session said of its last record's kept lift
    guide::Guide* guide = nullptr;          // what the page is told around the picture
    std::string answer;                     // the last text handed to the page
    std::optional<std::string> liftRecord;  // the page's record at start, for web_lift_script
};

inline PageState pageState;

// Whether the kept lift in storage is the stored record's own lift, replayed once (before the
// game starts: never a game inside the page's game, whose stack it would share).
bool storedKeptLiftStands();

}  // namespace app::web
