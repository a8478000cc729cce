#include "app/record_place.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/record_file.h"
#include "platform/posix/posix_file_system.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A path as a shell word, quoted only when it needs to be.
std::string shellWord(const std::string& path) {
    const bool plain = !path.empty() && path.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/._-+") == std::string::npos;
    if (plain) {
        return path;
    }
    std::string word = "'";
    for (const char c : path) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// Why the record can't be read, as the game's file system sees it; nothing when it can.
std::optional<std::string> whyUnreadable(const fs::path& directory) {
    platform::PosixFileSystem files(directory.string());
    const auto opened = files.openForReading(game::kRecordFileName);
    switch (opened.failure) {
        case platform::FileFailure::None:
            break;
        case platform::FileFailure::FileNotFound:
            return "is missing";
        case platform::FileFailure::PathNotFound:
            return "is missing: there is no directory " + directory.string();
        case platform::FileFailure::AccessDenied:
            return "cannot be read (not allowed, or not a file)";
        default:
            return "cannot be read";
    }
    std::array<std::uint8_t, 1> first{};
    const auto read = files.read(opened.value, 0, first);
    files.close(opened.value, false);
    if (!read.ok()) {
        return "cannot be read";
    }
    if (read.value == 0) {
        return "is empty";
    }
    return std::nullopt;
}

// An absolute path to the directory, with no "." or ".." and no slash at its end.
fs::path absoluteDirectory(const fs::path& directory) {
    fs::path path = fs::absolute(directory).lexically_normal();
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

}  // namespace

std::variant<RecordPlace, std::string> desktopRecordPlace(const Options& options,
                                                          const Environment& environment) {
    if (options.recordDirectory) {
        return RecordPlace{absoluteDirectory(*options.recordDirectory), false};
    }
    const auto directory = playerDataDirectory(environment);
    if (const auto* error = std::get_if<std::string>(&directory)) {
        return *error;
    }
    const fs::path& path = std::get<fs::path>(directory);
    if (auto error = seedRecord(path, defaultRecordFile())) {
        return "no record file in " + path.string() + ": " + *error;
    }
    return RecordPlace{path, true};
}

RecordPlace headlessRecordPlace(const Options& options) {
    return {absoluteDirectory(options.recordDirectory.value_or(".")), false};
}

std::optional<std::string> failedSaveHint(const platform::FileSystem& files) {
    if (const auto failure = files.lastWriteFailure()) {
        return "varstapunto: cannot save " + *failure;
    }
    return std::nullopt;
}

std::optional<std::string> unreadableRecordHint(const RecordPlace& place) {
    const auto why = whyUnreadable(place.directory);
    if (!why) {
        return std::nullopt;
    }
    const fs::path record = place.directory / game::kRecordFileName;
    std::string hint = "varstapunto: the record file " + record.string() + " " + *why;
    if (place.playersOwn) {
        hint += why->starts_with("is missing")
                    ? "; start the game again: it puts the default record there"
                    : "; to start afresh, remove it: the next start puts the default record there";
    } else {
        hint += "; to start afresh, copy the default record there: cp " +
                shellWord(defaultRecordFile().string()) + " " +
                shellWord(place.directory.string() + "/");
    }
    return hint;
}

}  // namespace app
