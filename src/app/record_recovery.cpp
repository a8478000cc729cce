/*
 * Brings back a record file that vanished when a save was cut short, from the files such a save
 * leaves behind. When nothing stands at the record's name, the leftovers are tried in the order
 * given, and the first that holds one complete record line is moved into place. Contents are
 * checked for form alone, and each outcome of a move is told in a warning.
 */
#include "app/record_recovery.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "game/record_file.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/path_text.h"

namespace app {
namespace {

// Longer than any record the game writes (a name of a screen line and two numbers).
constexpr std::size_t kLongestRecord = 512;

// The start of the file at `path`, up to one byte past the longest record; nothing when it
// can't be read.
std::optional<std::string> start(const std::string& path) {
    std::FILE* file = platform::host::openForReading(path);
    if (file == nullptr) {
        return std::nullopt;
    }
    // The extra byte shows up files that are too long: one of 600 bytes yields 513, which
    // wholeRecordLine refuses, while one of 512 is read whole.
    std::string bytes(kLongestRecord + 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional(bytes);
}

// Looks at the characters without parsing a value: "-12" and "1.5E+10" pass, while "", "-" and
// "E5" don't.
bool number(std::string_view text) {
    const auto digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    return !digits.empty() &&
           digits.find_first_not_of("0123456789.E+-") == std::string_view::npos &&
           digits.front() != 'E';
}

}  // namespace

// The closing CR LF is required because a line cut off in writing lacks it. In 12,"AB",3.5 the
// first mark is found at 2 and the second at 6, which leaves "12" and "3.5" as the numbers and AB
// as the name.
bool wholeRecordLine(std::string_view bytes) {
    if (bytes.size() > kLongestRecord || !bytes.ends_with("\r\n")) {
        return false;
    }
    const std::string_view line = bytes.substr(0, bytes.size() - 2);
    const auto open = line.find(",\"");
    const auto close = line.rfind("\",");
    return line.find_first_of("\r\n") == std::string_view::npos && open != std::string_view::npos &&
           close != std::string_view::npos && close > open && number(line.substr(0, open)) &&
           number(line.substr(close + 2)) &&
           line.substr(open + 2, close - open - 2).find('"') == std::string_view::npos;
}

bool recoverMissingRecord(const std::filesystem::path& directory, const Leftovers& leftovers) {
    const std::filesystem::path path = directory / game::kRecordFileName;
    std::error_code error;
    // Links are not followed, so even a link whose target is missing counts as something there and
    // is left alone.
    if (std::filesystem::symlink_status(path, error).type() !=
        std::filesystem::file_type::not_found) {
        return false;  // something is there (or can't be seen): not ours to put back
    }
    const std::string record = platform::utf8FromPath(path);
    for (const std::string& leftover : leftovers(record)) {
        const auto bytes = start(leftover);
        // An unreadable or incomplete leftover is passed over without a warning and stays where it
        // is.
        if (!bytes || !wholeRecordLine(*bytes)) {
            continue;
        }
        const auto moved = platform::host::moveToFreeName(leftover, record);
        // A failed move ends the search rather than trying the next leftover; the name may have
        // been taken since the check above.
        if (!moved.moved()) {
            platform::warn(
                "cannot bring the record back from " + leftover + ": " +
                (moved.taken ? std::string("a file took its name meanwhile") : moved.refusal));
            return false;
        }
        platform::warn("the record file " + record + " was missing: brought back from " + leftover +
                       ", left by a save cut short");
        return true;
    }
    return false;
}

bool recoverMissingRecord(const std::filesystem::path& directory) {
    return recoverMissingRecord(directory, platform::host::replacementLeftovers);
}

}  // namespace app
