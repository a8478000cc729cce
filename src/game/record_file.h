#pragma once

// The record file "paino.enk": the record weight, its holder and a check number that ties the
// two together, loaded and checked at start and rewritten after every new record.

#include <cstdint>

#include "game/game.h"

namespace game {

// The record file's name, opened with no path: in the current directory of the file system.
inline const console::Text kRecordFileName = "paino.enk";

// The check number's constants; a file written with other values fails its check.
inline constexpr std::int16_t kCheckMultiplier = 31337;
inline constexpr float kCheckDivisor = 997.5F;

// Fills recordKg, recordHolder and recordCheck from the record file.
void loadRecord(Game& game);
// Whether recordCheck is the check number of recordKg and recordHolder.
bool verifyRecord(Game& game);
// The check number of a record: weight x name length x kCheckMultiplier / kCheckDivisor,
// rounded down.
double recordCheckValue(float weight, const console::Text& name);
// Takes weightKg and playerName over as the new record and rewrites the record file.
void saveRecord(Game& game);

}  // namespace game
