// Whether a file may be replaced, as a POSIX system says it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/host.h"
#include "platform/posix/posix_name_lookup.h"
#include "platform/quoted_text.h"

namespace platform::host {
namespace {

using platform::posix::directoryOf;

std::string reasonOf(int error) {
    return std::strerror(error);
}

// What kind of entry the status shows, as a message names it.
const char* kindOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return "a directory";
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return "a device";
    }
    if (S_ISFIFO(status.st_mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(status.st_mode)) {
        return "a socket";
    }
    return "something other than a file";
}

// Whether the player (the effective user) may do `mode` (W_OK, X_OK) at `path`; the error
// number when not.
int deniedAccess(const std::string& path, int mode) {
    // AT_EACCESS makes the check use the effective ids; without it the real ids would count, which
    // differ in a set-user-ID program.
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// A refusal has an empty path and a reason; the success at the end of replaceableFile is the
// reverse, a path and an empty reason.
ReplaceableFile refused(std::string why) {
    return {"", std::move(why)};
}

}  // namespace

// Follows a link to its real file, then checks that file if it exists, then its directory, and
// returns the path to replace. Nothing is created or changed, so the answer describes only the
// moment of the call.
ReplaceableFile replaceableFile(const std::string& file) {
    std::string target = file;
    struct stat status {};
    // lstat looks at the link itself, so a link to a missing file still counts as existing here. A
    // plain missing name is no error: it skips the file checks and goes on to the directory.
    bool exists = ::lstat(file.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) {
        return refused("cannot be reached: " + reasonOf(errno));
    }
    // A rename onto a link would replace the link and leave the file behind it untouched, so the
    // resolved path becomes the target.
    if (exists && S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(file.c_str(), resolved) == nullptr) {
            if (errno != ENOENT) {
                return refused("is a symbolic link that leads nowhere: " + reasonOf(errno));
            }
            char pointsTo[PATH_MAX];
            // readlink adds no terminating null, so the text is built from the returned length; a
            // failure gives an empty text.
            const ssize_t length = ::readlink(file.c_str(), pointsTo, sizeof pointsTo - 1);
            return refused("is a symbolic link to a missing file (" +
                           escapedForMessage(std::string(
                               pointsTo, length < 0 ? 0 : static_cast<std::size_t>(length))) +
                           "); name a file of its own");
        }
        target = resolved;
        // The status so far described the link; the checks below need that of the file it leads
        // to.
        exists = ::stat(target.c_str(), &status) == 0;
    }
    if (exists) {
        if (!S_ISREG(status.st_mode)) {
            return refused(std::string("is ") + kindOf(status) +
                           ", not a file that can be replaced");
        }
        // Read-only stays read-only, whoever runs the program.
        if ((status.st_mode & 0222) == 0) {
            // Mode 0444 has none of the write bits in 0222 and ends here, while 0644 goes on to
            // the access check, which alone would let root through.
            return refused(std::string("is a read-only file"));
        }
        if (const int error = deniedAccess(target, W_OK)) {
            return refused("may not be written: " + reasonOf(error));
        }
    }
    // The script is written beside its target and then takes its place.
    const std::string directory = directoryOf(target);
    // For "scripts/a.txt" this is "scripts", for "a.txt" it is ".". After a link it is the
    // directory of the real file, not that of the link.
    struct stat directoryStatus {};
    if (::stat(directory.c_str(), &directoryStatus) != 0) {
        return refused("is in " + escapedForMessage(directory) +
                       ", which can't be reached: " + reasonOf(errno));
    }
    if (!S_ISDIR(directoryStatus.st_mode)) {
        return refused("is in " + escapedForMessage(directory) + ", which is not a directory");
    }
    // Adding or renaming an entry needs both write and search permission on the directory,
    // whatever the file's own mode allows.
    if (const int error = deniedAccess(directory, W_OK | X_OK)) {
        return refused("is in " + escapedForMessage(directory) +
                       ", which can't take a new file: " + reasonOf(error));
    }
    return {target, ""};
}

}  // namespace platform::host
