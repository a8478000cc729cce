/*
 * Turns inotify notices about a folder and its parent into calls of a callback, made on a thread
 * of its own. The constructor sets both watches before it starts that thread; afterwards only the
 * thread changes the folder's watch. The destructor wakes the thread through an eventfd and joins
 * it before closing the descriptors it reads.
 */
#include "platform/sdl/device_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/messages.h"

namespace platform::sdl {
namespace {

constexpr std::uint32_t kFolderChanges = IN_CREATE | IN_MOVED_TO | IN_ATTRIB;
constexpr std::uint32_t kParentChanges = IN_CREATE | IN_MOVED_TO;

}  // namespace

DeviceWatch::DeviceWatch(std::filesystem::path folder, std::function<void()> appeared)
    : folder_(std::move(folder)), appeared_(std::move(appeared)) {
    // Non-blocking, so a read that finds nothing returns to the poll, where a stop is also seen.
    notices_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (notices_ < 0 || stop_ < 0) {
        warn(std::string("new game controllers are looked for every few seconds: ") +
             std::strerror(errno));
        return;
    }
    const std::filesystem::path parent = folder_.parent_path();
    parentWatch_ = ::inotify_add_watch(notices_, parent.c_str(), kParentChanges | IN_ONLYDIR);
    // Set after the parent's watch: a folder made between the two calls is caught by one or the
    // other.
    watchFolder();
    if (parentWatch_ < 0 && folderWatch_ < 0) {
        return;  // neither there: no device can appear
    }
    // Set before the thread starts, so that a failure there, which clears it, is not overwritten.
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

DeviceWatch::~DeviceWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        if (::write(stop_, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
            std::terminate();  // the thread would never end
        }
        thread_.join();
    }
    for (const int fd : {notices_, stop_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void DeviceWatch::watchFolder() {
    folderWatch_ = ::inotify_add_watch(notices_, folder_.c_str(), kFolderChanges | IN_ONLYDIR);
}

void DeviceWatch::run() {
    const std::string folderName = folder_.filename().string();
    alignas(inotify_event) std::array<char, 4096> buffer{};
    while (true) {
        std::array<pollfd, 2> waits{{{notices_, POLLIN, 0}, {stop_, POLLIN, 0}}};
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Looked at before the notices, so a stop is not held up by a stream of them.
        if (waits[1].revents != 0) {
            return;
        }
        const ssize_t got = ::read(notices_, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            break;
        }
        bool appeared = false;
        // One read can bring several notices of different lengths. Each is a 16-byte header and
        // `len` bytes of name, so a 16-byte name moves `at` on by 32.
        for (ssize_t at = 0; at < got;) {
            inotify_event notice{};
            std::memcpy(&notice, buffer.data() + at, sizeof notice);
            const char* name = buffer.data() + at + sizeof notice;
            at += static_cast<ssize_t>(sizeof notice + notice.len);
            // The system sends IN_IGNORED when a watch ends, and its descriptor must not be
            // matched again.
            if (notice.wd == folderWatch_ && (notice.mask & IN_IGNORED) != 0) {
                folderWatch_ = -1;  // the folder is gone; its parent tells when it is back
            } else if (notice.wd == folderWatch_) {
                appeared = true;
            } else if (notice.wd == parentWatch_ && notice.len > 0 && folderName == name) {
                watchFolder();
                // Devices may have appeared in the folder before its new watch was set, so its own
                // appearance counts too.
                appeared = true;
            }
        }
        if (appeared) {
            // Once for the whole batch, however many names it held.
            appeared_();
        }
    }
    // The notices failed: the controllers go back to looking for new ones.
    warn(std::string("new game controllers are looked for every few seconds: ") +
         std::strerror(errno));
    running_ = false;
}

}  // namespace platform::sdl
