/*
 * Settles which directory holds the record file and gets it ready before a run. A directory from
 * the options is made absolute and marked as not the player's own; without one, the window uses
 * the player's data directory and the headless run the current one. Each way tries to recover a
 * lost record, but only the player's own directory is seeded.
 */
#include "app/record_place.h"

#include <system_error>

#include "app/record_recovery.h"
#include "app/shown_path.h"
#include "platform/path_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// An absolute path to the directory, with no "." or ".." and no slash at its end.
fs::path absoluteDirectory(const fs::path& directory) {
    std::error_code error;  // no current directory: the path as given
    fs::path path = fs::absolute(directory, error);
    path = (error ? directory : path).lexically_normal();
    // "/a/b/" has an empty last part after normalising, so its parent, "/a/b", is taken. The root
    // also has no file name but must stay as it is.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

}  // namespace

std::variant<RecordPlace, std::string> desktopRecordPlace(const Options& options,
                                                          const Environment& environment) {
    if (options.recordDirectory) {
        RecordPlace place{absoluteDirectory(platform::pathFromUtf8(*options.recordDirectory)),
                          false};
        recoverMissingRecord(place.directory);
        return place;
    }
    const auto directory = playerDataDirectory(environment);
    if (const auto* error = std::get_if<std::string>(&directory)) {
        return *error;
    }
    const fs::path& path = std::get<fs::path>(directory);
    // Recovery has to come before seeding: it acts only when nothing has the record's name, so a
    // default record put there first would keep the player's own from coming back.
    recoverMissingRecord(path);
    if (auto error = seedRecord(path, defaultRecordFile())) {
        return "no record file in " + shownPath(path) + ": " + *error;
    }
    return RecordPlace{path, true};
}

RecordPlace headlessRecordPlace(const Options& options) {
    RecordPlace place{
        absoluteDirectory(platform::pathFromUtf8(options.recordDirectory.value_or("."))), false};
    recoverMissingRecord(place.directory);
    return place;
}

}  // namespace app
