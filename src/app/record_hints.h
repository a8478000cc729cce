#pragma once

// What the player is told after a run when the record file can't be read or saved.

#include <optional>
#include <string>

#include "app/hint_words.h"
#include "app/record_place.h"
#include "platform/file_system.h"

namespace app {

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
