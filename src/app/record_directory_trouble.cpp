/*
 * Checks a directory with std::filesystem and turns the first obstacle found into a phrase for the
 * player, with a remedy. The tests run from the outside in: a link loop, a missing directory or
 * link target, any other error, something that isn't a directory, and last a directory closed to
 * the player. Errors go into error codes rather than exceptions, and one code is reused from step
 * to step, so the order of the tests matters.
 */
#include "app/record_directory_trouble.h"

#include <system_error>

#include "app/data_directory.h"
#include "app/shown_path.h"
#include "game/record_file.h"
#include "platform/path_text.h"

namespace app {

namespace fs = std::filesystem;

// Each text starts with a verb because whatIsThere hands it on unchanged to follow "the record
// file PATH ". The remedy turns on playersOwn: that directory is made and seeded at the next
// start, while one named by --dir is left to the player.
std::optional<std::string> directoryTrouble(const RecordPlace& place, const HintWords& words) {
    const fs::path& directory = place.directory;
    const std::string name = shownPath(directory);
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "can't be reached: " + name + " is a link that leads round in a loop; " +
               (place.playersOwn ? "remove it: the next start makes the directory with the "
                                   "default record"
                                 : "--dir names a directory: remove the link or name another");
    }
    // A missing path can come back as a not-found status with no error set. Giving it the error
    // code as well lets one test below catch both forms.
    if (!fs::exists(status) && !error) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error == std::errc::no_such_file_or_directory) {
        std::error_code linkError;
        // fs::status follows links, so a link to nothing and no entry at all look alike to it.
        // symlink_status looks at the entry itself and tells them apart.
        if (fs::is_symlink(fs::symlink_status(directory, linkError))) {
            return "can't be reached: " + name + " is a link to " + shownLinkTarget(directory) +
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
    // Listing a directory and reaching a name inside it are separate permissions, so a listing
    // that opens is followed by a lookup of the record's name.
    if (!error) {
        (void)fs::symlink_status(directory / game::kRecordFileName, error);
        // A record that isn't there is no fault of the directory; the caller deals with that.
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

}  // namespace app
