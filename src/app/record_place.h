#pragma once

// Where a run keeps the record file.

#include <filesystem>
#include <string>
#include <variant>

#include "app/data_directory.h"
#include "app/options.h"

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

}  // namespace app
