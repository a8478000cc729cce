/*
 * Finds the record a replay falls back on and the directory its window works in. An explicit --dir
 * settles both: it is returned as it stands, and when it holds no record file the search ends
 * there, while the player's own directory gives way to the default record.
 */
#include "app/replay_record.h"

#include <filesystem>
#include <variant>

#include "app/data_directory.h"
#include "app/session.h"
#include "console/files.h"
#include "platform/file_contents.h"
#include "platform/host.h"
#include "platform/path_text.h"

namespace app {

std::string watchingDirectory(const Options& options) {
    if (options.recordDirectory) {
        return *options.recordDirectory;
    }
    const auto directory = playerDataDirectory(platform::host::environmentVariable);
    const auto* path = std::get_if<std::filesystem::path>(&directory);
    return path == nullptr ? std::string() : path->string();
}

std::optional<std::string> recordToWatchOn(const Options& options, const std::string& directory) {
    const auto files = platform::host::directoryFiles(directory);
    if (auto record = recordFileIn(*files)) {
        return record;
    }
    if (options.recordDirectory) {
        return std::nullopt;  // --dir is not seeded
    }
    const std::filesystem::path fallback = defaultRecordFile();
    const auto defaults =
        platform::host::directoryFiles(platform::utf8FromPath(fallback.parent_path()));
    // The path is split because the read takes a file system and a name within it; the length
    // bound is the one recordFileIn uses.
    return platform::readFileContents(*defaults, platform::utf8FromPath(fallback.filename()),
                                      console::kLongestInputFile);
}

}  // namespace app
