/*
 * Readies the directory that holds the player's record and finds the default record to start it
 * with. Seeding first makes the directory and its missing parents, then looks for a record through
 * the game's own file system, and copies the default in only when that look finds none. Failures
 * come back as text for the player; an empty optional means success.
 */
#include "app/data_directory.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "app/shown_path.h"
#include "game/record_file.h"
#include "platform/path_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Names the game's directory both under the player's data directory and under the installed data
// directory, so a change here moves both.
constexpr const char* kGameDirectory = "varstapunto";

// Whether the directory holds an entry that the game's file system takes for the record:
// anything there but "not found" (an unreadable file, a directory of that name) counts.
bool holdsRecord(const fs::path& directory) {
    const auto files = platform::host::directoryFiles(platform::utf8FromPath(directory));
    const auto opened = files->openForReading(game::kRecordFileName);
    if (opened.ok()) {
        files->close(opened.value, false);
    }
    return opened.failure != platform::FileFailure::FileNotFound;
}

// Creates the directory and its missing parents, each private to the player. The reason,
// in the program's words, when it cannot.
std::optional<std::string> makeDirectories(const fs::path& directory) {
    const auto cannotUse = [](const fs::path& path, const std::error_code& error) {
        return "cannot use the directory " + shownPath(path) + ": " + error.message();
    };
    // Filled from the deepest directory upwards and created in reverse, since a directory needs
    // its parent first. With only /home/p there, /home/p/.local/share yields share, then .local;
    // .local is made first.
    std::vector<fs::path> missing;
    for (fs::path at = directory; !at.empty(); at = at.parent_path()) {
        std::error_code error;
        const fs::file_status status = fs::status(at, error);
        if (fs::exists(status)) {
            break;
        }
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory) {
            return cannotUse(at, error);  // a name too long, a directory the player can't enter
        }
        missing.push_back(at);
        // A root is its own parent, so without this stop a root that does not exist would keep the
        // loop going forever.
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (auto error = platform::host::makePrivateDirectory(*it)) {
            return "cannot create the directory " + platform::utf8FromPath(*it) + ": " + *error;
        }
    }
    std::error_code error;
    // The walk up stops at anything that exists, a plain file included, so only this check tells
    // that the path is a directory.
    if (fs::is_directory(directory, error)) {
        return std::nullopt;
    }
    const std::string name = shownPath(directory);
    std::error_code linkError;
    // The status calls above follow links, so a link to nothing looks like a missing name;
    // symlink_status looks at the link itself.
    if (fs::is_symlink(fs::symlink_status(directory, linkError))) {
        const fs::path target = fs::read_symlink(directory, linkError);
        return name + " is a link to " + shownPath(target) +
               ", which is missing or not a directory (a drive that is not mounted?)";
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        return cannotUse(directory, error);
    }
    return name + " is not a directory";
}

}  // namespace

std::variant<fs::path, std::string> playerDataDirectory(const Environment& environment) {
    return platform::host::playerDataDirectory(environment, kGameDirectory);
}

std::optional<std::string> seedRecord(const fs::path& directory, const fs::path& defaultRecord) {
    if (auto error = makeDirectories(directory)) {
        return error;
    }
    if (holdsRecord(directory)) {
        return std::nullopt;
    }
    return platform::host::copyToNewFile(defaultRecord, directory / game::kRecordFileName);
}

fs::path defaultRecordFile() {
    const fs::path installed =
        platform::pathFromUtf8(VARSTAPUNTO_INSTALLED_DATA_DIR) / kGameDirectory;
    std::vector<fs::path> candidates;
    if (const auto program = platform::host::programFile()) {
        candidates.push_back(program->parent_path() / VARSTAPUNTO_RECORD_FROM_BINARY);
    }
    candidates.push_back(platform::pathFromUtf8(VARSTAPUNTO_SOURCE_RECORD));
    candidates.push_back(installed / game::kRecordFileName);
    std::error_code error;
    for (const fs::path& candidate : candidates) {
        // The overload with an error code does not throw: a candidate that can't be examined
        // counts as absent and the next is tried.
        if (fs::is_regular_file(candidate, error)) {
            return candidate.lexically_normal();
        }
    }
    // Two candidates are added unconditionally, so front() has an element even when the program's
    // own path is unknown.
    return candidates.front().lexically_normal();
}

}  // namespace app
