#pragma once

// Whether the replay kept beside the record is the lift of the record that stands: a save cut
// short (a kill, a full disk) between the kept replay and the record leaves the two apart, and
// an older lift must not be shown as the record's.

#include <string_view>

namespace replays {

// The name of the replay of the session that set the record, kept beside the record file.
inline constexpr const char* kKeptLiftName = "record-lift.keys";

// Whether `keptLift`, replayed on the simulated PC from its record line, saves a new record
// whose file is `standingRecord` byte for byte. One session to its save: milliseconds.
bool keptLiftStands(std::string_view keptLift, std::string_view standingRecord);

}  // namespace replays
