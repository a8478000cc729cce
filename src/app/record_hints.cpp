/*
 * Builds the lines that tell the player why the record file failed and what to do about it. For an
 * unreadable record, whyUnreadable first tries the file through the game's own file system and
 * gives a short reason; whatIsThere then looks at the same place with std::filesystem and turns
 * the reason into a fuller explanation with a remedy. The reasons pass between the two as plain
 * text and are matched by their exact words. The hints for a failed save and for a changed record
 * don't look at the disk.
 */
#include "app/record_hints.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/data_directory.h"
#include "app/record_directory_trouble.h"
#include "app/shown_path.h"
#include "console/files.h"
#include "game/record_file.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/path_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// whyUnreadable returns this text and whatIsThere compares against it. The other reasons are
// repeated as literals in both functions, so a change to one must be made in both places or the
// reason falls through to the last, general answer.
constexpr const char* kTooLong = "is too long";

// Why the record can't be read, as the game's file system sees it; nothing when it can.
std::optional<std::string> whyUnreadable(const fs::path& directory) {
    // The record is opened the way the game opens it, so the reason matches what the run itself
    // met; "nothing" here ends the whole hint.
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
    // One byte is enough for both questions: a read at offset 0 that gives no bytes means an empty
    // file, and a read at kLongestInputFile that gives one means a file too long. A file of
    // exactly kLongestInputFile bytes ends one offset earlier, so it still passes.
    std::array<std::uint8_t, 1> first{};
    const auto read = files->read(opened.value, 0, first);
    // A byte after those the game reads: far longer than a record.
    const auto beyond = files->read(opened.value, console::kLongestInputFile, first);
    // Both results are judged after the close, so no return below leaves the file open.
    files->close(opened.value, false);
    if (!read.ok()) {
        return "cannot be read";
    }
    if (read.value == 0) {
        return "is empty";
    }
    // A failed read past the limit is not held against the file, as the first read has already
    // shown that it can be read.
    if (beyond.ok() && beyond.value != 0) {
        return kTooLong;
    }
    return std::nullopt;
}

// What is at the record file's place and what will help, after "the record file PATH ";
// `why` is what the game's file system found.
std::string whatIsThere(const RecordPlace& place, const std::string& why, const HintWords& words) {
    // The directory comes first: if it is missing or closed, the tests of the record below would
    // blame the file for it.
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
    // The link itself is examined before anything that follows it, since a loop or a lost target
    // needs the link removed, not the file.
    if (!error && fs::is_symlink(entry)) {
        const fs::file_status target = fs::status(record, error);
        if (error == std::errc::too_many_symbolic_link_levels) {
            return "is a link that leads round in a loop; remove it: " + afresh;
        }
        if (error || !fs::exists(target)) {
            return "is a link to " + shownLinkTarget(record) +
                   ", which is missing (a drive that is not mounted?); mount or restore it, or "
                   "remove the link: " +
                   afresh;
        }
    }
    // This status follows links, so a link to a directory is reported as a directory. It also
    // replaces whatever error the link test left behind.
    const fs::file_status status = fs::status(record, error);
    if (!error && fs::is_directory(status)) {
        // The suggested command renames the directory with ".old" added, which frees the record's
        // name and keeps what is inside.
        return "is a directory, not a file; move it away (" +
               words.move(platform::utf8FromPath(record), platform::utf8FromPath(record) + ".old") +
               "): " + afresh;
    }
    // The test for existence is needed because a missing entry is not a regular file either, and
    // it must reach the "is missing" answer below.
    if (!error && fs::exists(status) && !fs::is_regular_file(status)) {
        return "is not a regular file; remove it: " + afresh;
    }
    // The kind of entry has explained nothing by now, so the reason from whyUnreadable decides.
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
    // Any reason not matched above ends here, such as "cannot be read", and is put down to the
    // file's permissions.
    return why + " (the player may not read it); give it back to the player: " +
           words.giveBackFile(platform::utf8FromPath(record)) + ", or remove it: " + afresh;
}

}  // namespace

// The file system keeps the text of its last failed write, so this must be given the same object
// that the run saved through.
std::optional<std::string> failedSaveHint(const platform::FileSystem& files) {
    if (const auto failure = files.lastWriteFailure()) {
        return platform::messageLine("cannot save " + *failure);
    }
    return std::nullopt;
}

// A record that opens and has a sensible length gives no hint, whatever its contents; changed
// contents are the business of tamperedRecordHint.
std::optional<std::string> unreadableRecordHint(const RecordPlace& place, const HintWords& words) {
    const auto why = whyUnreadable(place.directory);
    if (!why) {
        return std::nullopt;
    }
    const fs::path record = place.directory / game::kRecordFileName;
    return platform::messageLine("the record file " + shownPath(record) + " " +
                                 whatIsThere(place, *why, words));
}

// The caller already knows that the record was changed, so nothing is checked here; playersOwn
// alone picks between removing the file and copying over it.
std::string tamperedRecordHint(const RecordPlace& place, const HintWords& words) {
    const fs::path record = place.directory / game::kRecordFileName;
    const std::string afresh = place.playersOwn
                                   ? "remove it: the next start puts the default record there"
                                   : "copy the default record over it: " +
                                         words.copyInto(platform::utf8FromPath(defaultRecordFile()),
                                                        platform::utf8FromPath(place.directory));
    return platform::messageLine("the record file " + shownPath(record) +
                                 " was changed by hand; to start afresh, " + afresh);
}

}  // namespace app
