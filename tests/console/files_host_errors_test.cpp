// Failures that the host's own file system gives below the simulated PC (a Linux kernel's:
// sockets, pipes and resource limits), each with the number the game sees.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "files_fixture.h"
#include "support/process_limits.h"

namespace {

using files_testing::errorOf;
using files_testing::expectErrors;
using files_testing::FilesTest;
using testing_support::IgnoredSignal;
using testing_support::ResourceLimit;

// A Unix-domain socket bound at a name in the current directory.
class Socket {
  public:
    explicit Socket(const char* name) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

  private:
    int fd_;
};

class HostFileErrors : public FilesTest {};

TEST_F(HostFileErrors, RealFileSystemFailures) {
    put("data.txt", "1\r\n");
    std::filesystem::create_symlink("loop", "loop");
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    const Socket socket("socket");
    expectErrors({
        {"a file as a directory", [&] { files.openFile(1, "data.txt/paino.enk", Mode::Input); },
         76},
        {"a file as a directory, output",
         [&] { files.openFile(1, "data.txt/paino.enk", Mode::Output); }, 76},
        {"a link to itself", [&] { files.openFile(1, "loop", Mode::Input); }, 76},
        {"a pipe", [&] { files.openFile(1, "pipe", Mode::Input); }, 75},
        {"a socket", [&] { files.openFile(1, "socket", Mode::Input); }, 68},
    });
}

TEST_F(HostFileErrors, RunningOutOfFileDescriptorsIs67) {
    put("data.txt", "1\r\n");
    // Room for exactly two more open files.
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    int errors[3] = {};
    {
        const ResourceLimit limit(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFree) + 2);
        for (int number = 1; number <= 3; ++number) {
            errors[number - 1] = errorOf([&] { files.openFile(number, "data.txt", Mode::Input); });
        }
    }
    EXPECT_EQ(errors[0], 0);
    EXPECT_EQ(errors[1], 0);
    EXPECT_EQ(errors[2], 67);
}

TEST_F(HostFileErrors, AWriteBeyondTheFileSizeLimitIs61) {
    files.openFile(1, "out.txt", Mode::Output);
    int error = 0;
    {
        // The system takes three bytes of the seven, then refuses the rest.
        const IgnoredSignal quiet(SIGXFSZ);
        const ResourceLimit limit(RLIMIT_FSIZE, 3);
        error = errorOf([&] { files.writeTextItem(1, "Matti"); });
    }
    EXPECT_EQ(error, 61);
}

}  // namespace
