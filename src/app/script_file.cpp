#include "app/script_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <variant>

#include "platform/host.h"
#include "platform/messages.h"

namespace app {

ScriptFile::ScriptFile(const std::string& path) : path_(path) {
    if (path == "-") {
        file_ = stdout;
        return;
    }
    // One of the program's temporary files, held while it is written: one left by a kill
    // beside the record file goes at the next start.
    auto temporary = platform::host::createTemporaryFile(path);
    if (const auto* reason = std::get_if<std::string>(&temporary)) {
        throw std::runtime_error("cannot write the key script " + path + ": " + *reason);
    }
    file_ = std::get<platform::host::TemporaryFile>(temporary).file;
    temporary_ = std::get<platform::host::TemporaryFile>(temporary).path;
}

ScriptFile::~ScriptFile() {
    finish();
}

bool ScriptFile::finish() {
    if (file_ == nullptr) {
        return !failed_;
    }
    if (!temporary_.empty()) {
        // The session never started (or its file never took the old one's place): the old
        // file stays.
        platform::host::discardTemporaryFile({file_, temporary_});
    } else if (file_ != stdout && std::fclose(file_) != 0 && !failed_) {
        platform::warn("cannot write the key script " + path_ + ": " + std::strerror(errno));
        failed_ = true;
    }
    file_ = nullptr;
    if (failed_) {
        platform::warn("the key script " + path_ + " is incomplete");
    }
    return !failed_;
}

void ScriptFile::sessionStarted() {
    if (temporary_.empty()) {
        return;
    }
    if (const auto error = platform::host::replaceFile({file_, temporary_}, path_)) {
        platform::warn("cannot write the key script " + path_ + ": " + *error);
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
        platform::warn("cannot write the key script " + path_ + ": " + std::strerror(errno));
    }
    return !failed_;
}

}  // namespace app
