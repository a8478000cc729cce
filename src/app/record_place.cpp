#include "app/record_place.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "app/record_recovery.h"
#include "console/files.h"
#include "game/record_file.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/quoted_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTooLong = "is too long";

// Why the record can't be read, as the game's file system sees it; nothing when it can.
std::optional<std::string> whyUnreadable(const fs::path& directory) {
    const auto files = platform::host::directoryFiles(platform::utf8FromPath(directory));
    const auto opened = files->openForReading(game::kRecordFileName);
    switch (opened.failure) {
        case platform::FileFailure::None:
            break;
        case platform::FileFailure::FileNotFound:
            return "is missing";
        case platform::FileFailure::PathNotFound:
            return "is missing: there is no directory " + platform::utf8FromPath(directory);
        case platform::FileFailure::SharingViolation:
        case platform::FileFailure::LockViolation:
            return "is in use by another program";
        default:
            return "cannot be read";
    }
    std::array<std::uint8_t, 1> first{};
    const auto read = files->read(opened.value, 0, first);
    // A byte after those the game reads: far longer than a record.
    const auto beyond = files->read(opened.value, console::kLongestInputFile, first);
    files->close(opened.value, false);
    if (!read.ok()) {
        return "cannot be read";
    }
    if (read.value == 0) {
        return "is empty";
    }
    if (beyond.ok() && beyond.value != 0) {
        return kTooLong;
    }
    return std::nullopt;
}

// An absolute path to the directory, with no "." or ".." and no slash at its end.
fs::path absoluteDirectory(const fs::path& directory) {
    std::error_code error;  // no current directory: the path as given
    fs::path path = fs::absolute(directory, error);
    path = (error ? directory : path).lexically_normal();
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

// A path as a message shows it.
std::string shown(const fs::path& path) {
    return platform::escapedForMessage(platform::utf8FromPath(path));
}

// The target of the link at `path`, as it is written.
std::string linkTarget(const fs::path& path) {
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    return error ? std::string("?") : shown(target);
}

// Why the directory of the record file can't be used, with what will help; nothing when it is
// a directory that the player may search.
std::optional<std::string> directoryTrouble(const RecordPlace& place, const HintWords& words) {
    const fs::path& directory = place.directory;
    const std::string name = shown(directory);
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "can't be reached: " + name + " is a link that leads round in a loop; " +
               (place.playersOwn ? "remove it: the next start makes the directory with the "
                                   "default record"
                                 : "--dir names a directory: remove the link or name another");
    }
    if (!fs::exists(status) && !error) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error == std::errc::no_such_file_or_directory) {
        std::error_code linkError;
        if (fs::is_symlink(fs::symlink_status(directory, linkError))) {
            return "can't be reached: " + name + " is a link to " + linkTarget(directory) +
                   ", which is missing (a drive that is not mounted?); mount or restore it, or " +
                   (place.playersOwn ? "remove the link: the next start then makes the "
                                       "directory with the default record"
                                     : "name another directory");
        }
        return "is missing: there is no directory " + name + "; " +
               (place.playersOwn
                    ? std::string("start the game again: it makes it with the "
                                  "default record")
                    : "make it and copy the default record there: " +
                          words.makeAndCopyInto(platform::utf8FromPath(directory),
                                                platform::utf8FromPath(defaultRecordFile())));
    }
    if (error) {
        return "can't be reached: " + name + ": " + error.message();
    }
    if (!fs::is_directory(status)) {
        return "can't be reached: " + name + " is " +
               (fs::is_regular_file(status) ? "a file" : "something other") +
               ", not a directory; " +
               (place.playersOwn ? "move it away: the next start makes the directory with the "
                                   "default record"
                                 : "--dir names the directory that holds the record file");
    }
    // A directory the player may not open or search (mode 0000, say).
    fs::directory_iterator listing(directory, error);
    if (!error) {
        (void)fs::symlink_status(directory / game::kRecordFileName, error);
        if (error == std::errc::no_such_file_or_directory) {
            error.clear();
        }
    }
    if (error == std::errc::permission_denied) {
        return "can't be read: the player may not open the directory " + name + " (" +
               error.message() + "); give it back to the player: " +
               words.giveBackDirectory(platform::utf8FromPath(directory));
    }
    return std::nullopt;
}

// What is at the record file's place and what will help, after "the record file PATH ";
// `why` is what the game's file system found.
std::string whatIsThere(const RecordPlace& place, const std::string& why, const HintWords& words) {
    if (const auto trouble = directoryTrouble(place, words)) {
        return *trouble;
    }
    const fs::path record = place.directory / game::kRecordFileName;
    const std::string copy = words.copyInto(platform::utf8FromPath(defaultRecordFile()),
                                            platform::utf8FromPath(place.directory));
    // Once what is in the way is gone: the player's own directory is seeded at the next
    // start; any other needs a copy.
    const std::string afresh = place.playersOwn ? "the next start puts the default record there"
                                                : "then copy the default record there: " + copy;
    std::error_code error;
    const fs::file_status entry = fs::symlink_status(record, error);
    if (!error && fs::is_symlink(entry)) {
        const fs::file_status target = fs::status(record, error);
        if (error == std::errc::too_many_symbolic_link_levels) {
            return "is a link that leads round in a loop; remove it: " + afresh;
        }
        if (error || !fs::exists(target)) {
            return "is a link to " + linkTarget(record) +
                   ", which is missing (a drive that is not mounted?); mount or restore it, or "
                   "remove the link: " +
                   afresh;
        }
    }
    const fs::file_status status = fs::status(record, error);
    if (!error && fs::is_directory(status)) {
        return "is a directory, not a file; move it away (" +
               words.move(platform::utf8FromPath(record), platform::utf8FromPath(record) + ".old") +
               "): " + afresh;
    }
    if (!error && fs::exists(status) && !fs::is_regular_file(status)) {
        return "is not a regular file; remove it: " + afresh;
    }
    if (why == "is missing") {
        return place.playersOwn
                   ? "is missing; start the game again: it puts the default record "
                     "there"
                   : "is missing; to start afresh, copy the default record there: " + copy;
    }
    if (why == kTooLong) {
        return "is damaged: it is longer than " + std::to_string(console::kLongestInputFile) +
               " bytes, and a record is one short line (the game reads no further); to start "
               "afresh, " +
               (place.playersOwn ? "remove it: the next start puts the default record there"
                                 : "copy the default record over it: " + copy);
    }
    if (why == "is empty") {
        return place.playersOwn
                   ? "is empty; to start afresh, remove it: the next start puts the default "
                     "record there"
                   : "is empty; to start afresh, copy the default record there: " + copy;
    }
    if (why == "is in use by another program") {
        return why + "; close that program and start the game again";
    }
    return why + " (the player may not read it); give it back to the player: " +
           words.giveBackFile(platform::utf8FromPath(record)) + ", or remove it: " + afresh;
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
    recoverMissingRecord(path);
    if (auto error = seedRecord(path, defaultRecordFile())) {
        return "no record file in " + shown(path) + ": " + *error;
    }
    return RecordPlace{path, true};
}

RecordPlace headlessRecordPlace(const Options& options) {
    RecordPlace place{
        absoluteDirectory(platform::pathFromUtf8(options.recordDirectory.value_or("."))), false};
    recoverMissingRecord(place.directory);
    return place;
}

std::optional<std::string> failedSaveHint(const platform::FileSystem& files) {
    if (const auto failure = files.lastWriteFailure()) {
        return platform::messageLine("cannot save " + *failure);
    }
    return std::nullopt;
}

std::optional<std::string> unreadableRecordHint(const RecordPlace& place, const HintWords& words) {
    const auto why = whyUnreadable(place.directory);
    if (!why) {
        return std::nullopt;
    }
    const fs::path record = place.directory / game::kRecordFileName;
    return platform::messageLine("the record file " + shown(record) + " " +
                                 whatIsThere(place, *why, words));
}

std::string tamperedRecordHint(const RecordPlace& place, const HintWords& words) {
    const fs::path record = place.directory / game::kRecordFileName;
    const std::string afresh = place.playersOwn
                                   ? "remove it: the next start puts the default record there"
                                   : "copy the default record over it: " +
                                         words.copyInto(platform::utf8FromPath(defaultRecordFile()),
                                                        platform::utf8FromPath(place.directory));
    return platform::messageLine("the record file " + shown(record) +
                                 " was changed by hand; to start afresh, " + afresh);
}

}  // namespace app
