#include "platform/script/key_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <stdexcept>

#include "platform/pc_timer.h"
#include "platform/script/key_names.h"
#include "platform/script/key_script.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

// What a console operation costs on the simulated PC when the replay sets nothing else.
constexpr nanoseconds kOperationCost = std::chrono::microseconds(1);
// The first nanosecond since the start at which the tick after the one at `t` begins, with
// the start on a whole tick (as the simulated PC puts it).
nanoseconds startOfNextTick(nanoseconds t) {
    return startOfTick(ticksIn(t) + 1);
}

// Seconds with microseconds, moved back to a whole microsecond.
std::string timeText(nanoseconds t) {
    const std::int64_t us = t.count() / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, us / 1'000'000, us % 1'000'000);
    return text;
}

}  // namespace

KeyRecorder::KeyRecorder(const std::string& path, Nanoseconds timeOfDayAtStart) : path_(path) {
    if (path == "-") {
        file_ = stdout;
    } else {
        // Named as the game's own temporary files: one left by a kill beside the record file
        // goes at the next start.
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
    line("# A session on the desktop; replay it with: varstapunto --headless " + path);
    line(clockLine(std::chrono::floor<std::chrono::microseconds>(timeOfDayAtStart)));
}

KeyRecorder::~KeyRecorder() {
    if (file_ != stdout && std::fclose(file_) != 0 && !failed_) {
        std::fprintf(stderr, "varstapunto: cannot write the key script %s: %s\n", path_.c_str(),
                     std::strerror(errno));
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());  // the session never started: the old file stays
    }
}

void KeyRecorder::sessionStarted() {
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

void KeyRecorder::consoleOperation() {
    now_ += kOperationCost;
}

void KeyRecorder::tickWait() {
    now_ = startOfNextTick(now_);
}

void KeyRecorder::keyWait(std::chrono::microseconds limit, std::optional<Nanoseconds> keyAfter) {
    if (!keyAfter || *keyAfter >= limit) {
        now_ += limit;
        return;
    }
    // The key came during the wait: at a whole microsecond, as the script says it, and after
    // the poll before the wait.
    const auto arrival = now_ + std::max(*keyAfter, Nanoseconds(1000));
    now_ = std::chrono::floor<std::chrono::microseconds>(arrival);
}

void KeyRecorder::keyTaken(KeyEvent key) {
    // A key at the poll's moment, moved back to a whole microsecond, is there for this poll
    // and not for the one before (at least one console operation earlier).
    const std::string at = timeText(now_);
    if (const auto spelling = keySpelling(key)) {
        line(at + " key " + *spelling);
    } else {
        line("# " + at + ": a key with code " + std::to_string(key.code) + " and scan code " +
             std::to_string(key.scan) + " has no spelling in a key script");
    }
}

void KeyRecorder::screenshot(const std::string& name) {
    line(timeText(now_) + " screenshot " + name);
}

void KeyRecorder::closed() {
    line(timeText(now_) + " end");
}

void KeyRecorder::line(const std::string& text) {
    if (failed_) {
        return;
    }
    if (std::fprintf(file_, "%s\n", text.c_str()) < 0 || std::fflush(file_) != 0) {
        // The game goes on; the script ends here, and the run's end says so again.
        failed_ = true;
        std::fprintf(stderr, "varstapunto: cannot write the key script %s: %s\n", path_.c_str(),
                     std::strerror(errno));
    }
}

}  // namespace platform::script
