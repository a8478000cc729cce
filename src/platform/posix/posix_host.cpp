// The host services on a POSIX system.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_name_lookup.h"
#include "platform/posix/posix_replacement.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;

// Unset, empty and relative values all give false: "/data" passes, "data" and "~/data" do not.
bool absolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

// Reads errno, so it has to be called before anything else that may change it.
std::string errnoText(const std::string& what, const fs::path& path) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(errno);
}

// Owns one descriptor and closes it at the end of the scope, so early returns need no close of
// their own. A negative number from a failed open is accepted and left alone. Copying is disabled
// because two owners would close the same number twice.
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
        // A read may return less than the buffer holds; only 0 means the end of the file.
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
        // A write may take only part of the bytes: if 1000 of 4096 are taken, the next round
        // writes the remaining 3096 from buffer + 1000.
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
    // The sync may be interrupted by a signal and is then repeated. It comes before copyToNewFile
    // links the name, so the contents have been synced by the time the name appears.
    do {
        synced = ::fsync(target);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
        return errnoText("write", to);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> commandLine(int argc, char** argv) {
    return {argv, argv + argc};
}

// A variable that is set but empty gives an empty string, not nothing, so callers have to test for
// that themselves, as absolute() does.
std::optional<std::string> environmentVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

std::unique_ptr<FileSystem> directoryFiles(std::string directory) {
    return std::make_unique<PosixFileSystem>(std::move(directory));
}

// Points each closed standard descriptor at /dev/null. Otherwise a file opened later could be
// given number 1 or 2 and receive the program's printed output, so this belongs before other files
// are opened.
bool openClosedStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        // Only EBADF means that the descriptor is closed; one that is open, or fails in another
        // way, is left as it is.
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        int opened = -1;
        do {
            opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        } while (opened == -1 && errno == EINTR);
        // The lowest free descriptor is this one: the ones below it are open.
        if (opened != descriptor) {
            return false;
        }
    }
    return true;
}

// $XDG_DATA_HOME/GAME, or $HOME/.local/share/GAME when XDG_DATA_HOME is unset, empty or
// relative (the XDG rules say to ignore a relative one).
std::variant<fs::path, std::string> playerDataDirectory(const Environment& environment,
                                                        const std::string& game) {
    if (const auto dataHome = environment("XDG_DATA_HOME"); absolute(dataHome)) {
        return fs::path(*dataHome) / game;
    }
    if (const auto home = environment("HOME"); absolute(home)) {
        return fs::path(*home) / ".local" / "share" / game;
    }
    return std::string(
        "no directory for the record file: neither XDG_DATA_HOME nor HOME is an absolute "
        "path (--dir DIR names one)");
}

// Creates only the last component, so a missing parent is an error. An entry that already exists
// counts as success and keeps its mode; 0700 applies to a new directory only.
std::optional<std::string> makePrivateDirectory(const fs::path& directory) {
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::string(std::strerror(errno));
    }
    return std::nullopt;
}

std::optional<std::string> copyToNewFile(const fs::path& from, const fs::path& to) {
    // A whole copy in a temporary file of the program's own (held while it is written, so
    // the sweep of stale files leaves it; one left by a kill goes at the next start), then
    // linked to the new name: a link never replaces an existing file, so a file that
    // appeared meanwhile stays as it is.
    const fs::path directory = to.parent_path();
    const auto temporary =
        posix::createTemporary(PosixCalls::system(), directory.string(), std::nullopt);
    if (!temporary.ok()) {
        return errnoText("create a file in", directory);
    }
    const Descriptor held(temporary.value.fd);
    const fs::path copy = temporary.value.path;
    auto error = copyInto(from, held.get(), copy);
    bool linked = false;
    if (!error) {
        do {
            linked = ::link(copy.c_str(), to.c_str()) == 0;
        } while (!linked && errno == EINTR);
    }
    const int linkError = errno;
    ::unlink(copy.c_str());
    if (error || linked || linkError == EEXIST) {
        return error;
    }
    errno = linkError;
    return errnoText("create", to);
}

std::FILE* openForReading(const std::string& name) {
    return std::fopen(name.c_str(), "rb");
}

NewFile createNewFile(const std::string& path) {
    // O_EXCL makes the file here or fails: a link at the name is never followed, a FIFO never
    // opened.
    const int fd =
        posix::openRetrying(PosixCalls::system(), path.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return {nullptr, errno == EEXIST, std::strerror(errno)};
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return {nullptr, false, std::strerror(error)};
    }
    return {file, false, ""};
}

std::optional<fs::path> programFile() {
    std::error_code error;
    // Where there is no such link, as on a system without /proc, the result is nothing rather than
    // an exception.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return program;
}

std::variant<TemporaryFile, std::string> createTemporaryFile(const std::string& beside) {
    const auto temporary =
        posix::createTemporary(PosixCalls::system(), posix::directoryOf(beside), std::nullopt);
    if (!temporary.ok()) {
        return std::string(std::strerror(errno));
    }
    // On success the stream takes over the descriptor, so closing the stream also releases the
    // lock on the file. On failure the descriptor still belongs to this function, which closes it
    // and removes the file.
    std::FILE* file = ::fdopen(temporary.value.fd, "w");
    if (file == nullptr) {
        const int error = errno;
        ::close(temporary.value.fd);
        ::unlink(temporary.value.path.c_str());
        return std::string(std::strerror(error));
    }
    return TemporaryFile{file, temporary.value.path};
}

std::optional<std::string> replaceFile(const TemporaryFile& temporary, const std::string& to) {
    if (std::fflush(temporary.file) != 0) {
        return std::string(std::strerror(errno));
    }
    if (const int error =
            posix::renameRetrying(PosixCalls::system(), temporary.path.c_str(), to.c_str())) {
        return std::string(std::strerror(error));
    }
    return std::nullopt;
}

void discardTemporaryFile(const TemporaryFile& temporary) {
    ::unlink(temporary.path.c_str());
    std::fclose(temporary.file);  // the lock held until the name is gone
}

std::vector<std::string> replacementLeftovers(const std::string&) {
    return {};  // a rename replaces in one step: nothing goes missing
}

FreeNameMove moveToFreeName(const std::string& from, const std::string& to) {
    // link never follows a link at the new name, nor replaces anything there.
    int linked = 0;
    do {
        linked = ::link(from.c_str(), to.c_str());
    } while (linked != 0 && errno == EINTR);
    if (linked != 0) {
        return errno == EEXIST ? FreeNameMove{true, {}} : FreeNameMove{false, std::strerror(errno)};
    }
    if (::unlink(from.c_str()) != 0) {
        return {false, std::strerror(errno)};
    }
    return {};
}

}  // namespace platform::host
