#include "app/data_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "game/record_file.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_replacement.h"
#include "platform/script/quoted_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGameDirectory = "varstapunto";

bool absolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

// Whether the directory holds an entry that the game's file system takes for the record:
// anything there but "not found" (an unreadable file, a directory of that name) counts.
bool holdsRecord(const fs::path& directory) {
    platform::PosixFileSystem files(directory.string());
    const auto opened = files.openForReading(game::kRecordFileName);
    if (opened.ok()) {
        files.close(opened.value, false);
    }
    return opened.failure != platform::FileFailure::FileNotFound;
}

std::string errnoText(const std::string& what, const fs::path& path) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(errno);
}

// Creates the directory and its missing parents, each private to the player. The reason,
// in the program's words, when it cannot.
std::optional<std::string> makeDirectories(const fs::path& directory) {
    const auto cannotUse = [](const fs::path& path, const std::error_code& error) {
        return "cannot use the directory " + platform::script::escapedForMessage(path.string()) +
               ": " + error.message();
    };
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
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            return errnoText("create the directory", *it);
        }
    }
    std::error_code error;
    if (fs::is_directory(directory, error)) {
        return std::nullopt;
    }
    const std::string name = platform::script::escapedForMessage(directory.string());
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(directory, linkError))) {
        const fs::path target = fs::read_symlink(directory, linkError);
        return name + " is a link to " + platform::script::escapedForMessage(target.string()) +
               ", which is missing or not a directory (a drive that is not mounted?)";
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        return cannotUse(directory, error);
    }
    return name + " is not a directory";
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Copies `from` into the new file `to` (open as `target`), synced. The reason, when it cannot.
std::optional<std::string> copyInto(const fs::path& from, int target, const fs::path& to) {
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) {
        return errnoText("read the default record", from);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errnoText("read the default record", from);
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errnoText("write", to);
            }
            done += put;
        }
    }
    int synced = 0;
    do {
        synced = ::fsync(target);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
        return errnoText("write", to);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

std::variant<fs::path, std::string> playerDataDirectory(const Environment& environment) {
    if (const auto dataHome = environment("XDG_DATA_HOME"); absolute(dataHome)) {
        return fs::path(*dataHome) / kGameDirectory;
    }
    if (const auto home = environment("HOME"); absolute(home)) {
        return fs::path(*home) / ".local" / "share" / kGameDirectory;
    }
    return std::string(
        "no directory for the record file: neither XDG_DATA_HOME nor HOME is an absolute "
        "path (--dir DIR names one)");
}

std::optional<std::string> seedRecord(const fs::path& directory, const fs::path& defaultRecord) {
    if (auto error = makeDirectories(directory)) {
        return error;
    }
    if (holdsRecord(directory)) {
        return std::nullopt;
    }
    // A whole copy in a temporary file of the program's own (held while it is written, so
    // the sweep of stale files leaves it; one left by a kill goes at the next start), then
    // linked to the record's name: a link never replaces an existing file, so a record that
    // appeared meanwhile stays as it is.
    const auto temporary = platform::posix::createTemporary(platform::PosixCalls::system(),
                                                            directory.string(), std::nullopt);
    if (!temporary.ok()) {
        return errnoText("create a file in", directory);
    }
    const Descriptor held(temporary.value.fd);
    const fs::path copy = temporary.value.path;
    const fs::path record = directory / game::kRecordFileName;
    auto error = copyInto(defaultRecord, held.get(), copy);
    const bool linked = !error && ::link(copy.c_str(), record.c_str()) == 0;
    const int linkError = errno;
    ::unlink(copy.c_str());
    if (error || linked || linkError == EEXIST) {
        return error;
    }
    errno = linkError;
    return errnoText("create", record);
}

fs::path defaultRecordFile() {
    const fs::path installed = fs::path(VARSTAPUNTO_INSTALLED_DATA_DIR) / kGameDirectory;
    std::vector<fs::path> candidates;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        candidates.push_back(program.parent_path() / VARSTAPUNTO_DATA_DIR_FROM_BINARY /
                             kGameDirectory / game::kRecordFileName);
    }
    candidates.push_back(VARSTAPUNTO_SOURCE_RECORD);
    candidates.push_back(installed / game::kRecordFileName);
    for (const fs::path& candidate : candidates) {
        if (fs::is_regular_file(candidate, error)) {
            return candidate.lexically_normal();
        }
    }
    return candidates.front().lexically_normal();
}

}  // namespace app
