#include "app/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {

ScriptFile::ScriptFile(const std::string& path) : path_(path) {
    if (path == "-") {
        file_ = stdout;
        return;
    }
    // Named as the game's own temporary files: one left by a kill beside the record file goes
    // at the next start.
    static unsigned counter = 0;
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = directory + ".varstapunto-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + ".tmp";
        do {
            fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (file_ == nullptr) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary_.c_str());
        }
        throw std::runtime_error("cannot write the key script " + path + ": " +
                                 std::strerror(error));
    }
}

ScriptFile::~ScriptFile() {
    if (file_ != stdout && std::fclose(file_) != 0 && !failed_) {
        std::fprintf(stderr, "varstapunto: cannot write the key script %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        failed_ = true;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());  // the session never started: the old file stays
    }
    if (failed_) {
        std::fprintf(stderr, "varstapunto: the key script %s is incomplete\n", path_.c_str());
    }
}

void ScriptFile::sessionStarted() {
    if (temporary_.empty()) {
        return;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        std::fprintf(stderr, "varstapunto: cannot write the key script %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        failed_ = true;
        return;  // the new file goes at the end
    }
    temporary_.clear();
}

bool ScriptFile::writeLine(std::string_view line) {
    if (failed_) {
        return false;
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
        // The game goes on; the script ends here, and the run's end says so again.
        failed_ = true;
        std::fprintf(stderr, "varstapunto: cannot write the key script %s: %s\n", path_.c_str(),
                     std::strerror(errno));
    }
    return !failed_;
}

}  // namespace app
