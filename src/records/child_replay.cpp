// A replay in a child process, the script through a pipe, the verdict back through another.

#include "records/child_replay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <system_error>

#include "records/lift_graph.h"
#include "records/replay_verdict.h"

namespace records {
namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

std::system_error systemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

// Writes what it can of `data` from `written` on; false when the reader is gone.
bool writeSome(int fd, const std::string& data, std::size_t& written) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
        return errno == EAGAIN || errno == EINTR;
    }
    written += static_cast<std::size_t>(n);
    return true;
}

}  // namespace

static std::variant<std::string, Refusal> runWorker(const std::string& program, const char* worker,
                                                    const std::string& script,
                                                    const ReplayLimits& limits) {
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        throw systemError("pipe");
    }
    Descriptor childInput(toChild[0]);
    Descriptor scriptPipe(toChild[1]);
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        throw systemError("pipe");
    }
    Descriptor verdictPipe(fromChild[0]);
    Descriptor childOutput(fromChild[1]);

    // Everything the child needs is made before the fork: after it, in a process of many
    // threads, the child may only make calls that are safe in a signal handler.
    const char* arguments[] = {program.c_str(), worker, nullptr};
    // SIGXCPU at the limit; a second more, past the hard limit, and the kernel kills it.
    const rlimit cpu{static_cast<rlim_t>(limits.cpu.count()),
                     static_cast<rlim_t>(limits.cpu.count() + 1)};
    // The server blocks its stop signals in every thread; the child takes them again.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    const pid_t child = ::fork();
    if (child < 0) {
        throw systemError("fork");
    }
    if (child == 0) {
        if (::dup2(childInput.get(), 0) < 0 || ::dup2(childOutput.get(), 1) < 0 ||
            ::setrlimit(RLIMIT_CPU, &cpu) != 0 ||
            ::pthread_sigmask(SIG_SETMASK, &noSignals, nullptr) != 0) {
            ::_exit(127);
        }
        ::execv(program.c_str(), const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    childInput.close();
    childOutput.close();
    ::fcntl(scriptPipe.get(), F_SETFL, O_NONBLOCK);

    // The script goes in while the verdict comes out, both until the deadline.
    const auto deadline = Clock::now() + limits.wall;
    std::size_t written = 0;
    std::string verdict;
    bool timedOut = false;
    for (;;) {
        if (written == script.size()) {
            scriptPipe.close();
        }
        pollfd watched[2] = {{verdictPipe.get(), POLLIN, 0}, {scriptPipe.get(), POLLOUT, 0}};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(watched, scriptPipe.get() >= 0 ? 2 : 1,
                                 static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            throw systemError("poll");
        }
        if (scriptPipe.get() >= 0 && (watched[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0 &&
            !writeSome(scriptPipe.get(), script, written)) {
            scriptPipe.close();  // the child stopped reading; its verdict says why
            written = script.size();
        }
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(verdictPipe.get(), buffer, sizeof buffer);
            if (n == 0) {
                break;  // the child closed its output: it has ended
            }
            if (n > 0) {
                verdict.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (timedOut) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        return Refusal{422,
                       "the replay took longer than " + std::to_string(limits.wall.count()) + " s"};
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        return Refusal{422, "the replay needs more than " + std::to_string(limits.cpu.count()) +
                                " s of processor time"};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Refusal{
            500, "the replay failed (its process ended with " +
                     std::string(WIFSIGNALED(status) ? "signal " : "status ") +
                     std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) +
                     ")"};
    }
    return verdict;
}

Verdict replayInChild(const std::string& program, const std::string& script,
                      const ReplayLimits& limits) {
    auto output = runWorker(program, "replay-worker", script, limits);
    if (auto* refusal = std::get_if<Refusal>(&output)) {
        return std::move(*refusal);
    }
    return verdictFromJson(std::get<std::string>(output));
}

std::variant<std::string, Refusal> graphInChild(const std::string& program,
                                                const std::string& script,
                                                const ReplayLimits& limits) {
    auto output = runWorker(program, "graph-worker", script, limits);
    if (auto* svg = std::get_if<std::string>(&output); svg != nullptr && svg->empty()) {
        return Refusal{404, "this script's lifts have no graph"};
    }
    return output;
}

int runGraphWorker() {
    const std::string script{std::istreambuf_iterator<char>(std::cin),
                             std::istreambuf_iterator<char>()};
    // Nothing on the output: no lift to draw.
    std::cout << liftGraphSvg(script).value_or("");
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}

int runReplayWorker() {
    const std::string script{std::istreambuf_iterator<char>(std::cin),
                             std::istreambuf_iterator<char>()};
    std::cout << verdictJson(replayVerdict(script)) << "\n";
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}

}  // namespace records
