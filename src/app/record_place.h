#pragma once

// Where a run keeps the record file, and what the player is told when it can't be read.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "app/data_directory.h"
#include "app/hint_words.h"
#include "app/options.h"
#include "platform/file_system.h"

namespace app {

struct RecordPlace {
    std::filesystem::path directory;  // absolute
    bool playersOwn = false;          // the player's data directory, seeded at start
};

// The window's place: --dir DIR as given, or else the player's data directory, seeded with
// the default record when it holds none. The reason, when there is none to be had.
std::variant<RecordPlace, std::string> desktopRecordPlace(const Options& options,
                                                          const Environment& environment);

// The simulated PC's place: --dir DIR, or else the current directory.
RecordPlace headlessRecordPlace(const Options& options);

// After a run that failed: one line with the path and the system's reason when the save of a
// new record failed (the error line gives only its number); nothing otherwise.
std::optional<std::string> failedSaveHint(const platform::FileSystem& files);

// After a run that failed: one line naming the record file looked for and how to start
// afresh, when the file is missing, can't be opened or is empty; nothing when it reads.
// The commands it names are in the host's words unless others are given.
std::optional<std::string> unreadableRecordHint(const RecordPlace& place,
                                                const HintWords& words = hostHintWords());
// After the tamper stop: the same for a record file changed by hand.
std::string tamperedRecordHint(const RecordPlace& place, const HintWords& words = hostHintWords());

}  // namespace app
