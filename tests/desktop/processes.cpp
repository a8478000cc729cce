/*
 * Starts child processes with fork and exec, waits for them with a time limit and ends them when
 * their owner goes out of scope. Process is the base: output() runs a short-lived one and collects
 * what it prints through a temporary file, while VirtualDisplay and WindowManager each hold a
 * long-lived one. Both of those constructors return only once a small X client, run through ask(),
 * sees the expected answer, and they throw if their process ends or time runs out first.
 * WindowManager gets only the display's name, so the display must be made before it and outlive
 * it.
 */
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "support/argument_vector.h"

namespace desktop_test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs `test` until it holds, as long as `alive` says so and at most a minute; whether it held.
template <typename Test, typename Alive>
bool waitUntil(const Test& test, const Alive& alive) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!test()) {
        // The test comes first, so it runs at least once, and a condition that already holds
        // counts even if the process has since ended.
        if (!alive() || Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// What a client of the display prints.
std::string ask(const std::string& display, std::vector<std::string> arguments) {
    Launch client;
    client.arguments = std::move(arguments);
    client.environment["DISPLAY"] = display;
    return output(client, std::chrono::seconds(30));
}

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void failed(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void redirect(const std::string& path, int descriptor, int flags) {
    const int file = ::open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
    if (file >= 0) {
        ::dup2(file, descriptor);
        ::close(file);
    }
}

}  // namespace

// Everything after the fork in the child ends in execvp or _exit, so the child never returns into
// the test's code or runs its destructors.
Process::Process(const Launch& launch) {
    std::vector<std::string> arguments = launch.arguments;
    const std::vector<char*> argv = testing_support::argumentVector(arguments);
    pid_ = ::fork();
    if (pid_ < 0) {
        failed("fork");
    }
    if (pid_ == 0) {
        // Ended with the test, too, when the test itself ends before it could end them (a
        // crash, an X error): no virtual X server or game is left behind.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Set in the child only, leaving the test's own environment alone. A PATH given here also
        // decides where execvp looks for the program.
        for (const auto& [name, value] : launch.environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // This comes before the redirections, so relative output paths are resolved inside
        // `directory`. Status 126 marks a directory that could not be entered, 127 a program that
        // could not be run.
        if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) {
            ::_exit(126);
        }
        redirect("", STDIN_FILENO, O_RDONLY);
        redirect(launch.standardOutput, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(launch.standardError, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        // Drops descriptors inherited from the test, such as the read end of the display pipe. The
        // default keepOpen of -1 matches none of them.
        for (int descriptor = 3; descriptor < 256; ++descriptor) {
            if (descriptor != launch.keepOpen) {
                ::close(descriptor);
            }
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
}

Process::~Process() {
    // Once a status is stored the child has been reaped and its number may belong to another
    // process, so no signal is sent.
    if (!status_) {
        ::kill(pid_, SIGTERM);
        if (!waitFor(std::chrono::seconds(5))) {
            ::kill(pid_, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie.
            waitFor(std::chrono::seconds(5));
        }
    }
}

std::optional<int> Process::waitFor(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // A stored status skips the loop, so later calls return the same result without waiting on a
    // reaped pid. A limit of zero makes a single check without sleeping.
    while (!status_) {
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            // A normal exit keeps its code; death by a signal is 128 plus its number, as in a
            // shell: SIGTERM, 15, gives 143.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return status_;
}

std::string output(const Launch& launch, std::chrono::milliseconds limit) {
    char path[] = "/tmp/varstapunto-output-XXXXXX";
    const int file = ::mkstemp(path);
    if (file < 0) {
        failed("mkstemp");
    }
    ::close(file);
    Launch captured = launch;
    captured.standardOutput = path;
    std::optional<int> status;
    {
        // The inner scope ends a child that overran the limit before its file is read and removed.
        Process process(captured);
        status = process.waitFor(limit);
    }
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::unlink(path);
    // An empty status, left by a timeout, does not equal 0 either, so it also gives "".
    return status == 0 ? text : std::string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string directories = path == nullptr ? "/usr/bin:/bin" : path;
    std::size_t start = 0;
    while (start <= directories.size()) {
        // The last entry has no colon after it, so the end is capped at the size. "/usr/bin:/bin"
        // has 13 characters: the entries are 0 to 8 and 9 to 13, then start becomes 14 and the
        // loop stops.
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

VirtualDisplay::VirtualDisplay(const std::string& screenDirectory) {
    // The server picks a free display and writes its number to the pipe.
    int pipe[2];
    if (::pipe(pipe) != 0) {
        failed("pipe");
    }
    Launch launch;
    // The descriptor number passed as text stays valid in the child because fork keeps the
    // numbering and keepOpen spares it from closing.
    launch.arguments = {"Xvfb",      "-displayfd", std::to_string(pipe[1]),
                        "-screen",   "0",          "1280x1024x24",
                        "-nolisten", "tcp",        "-noreset"};
    if (!screenDirectory.empty()) {
        launch.arguments.insert(launch.arguments.end(), {"-fbdir", screenDirectory});
    }
    launch.keepOpen = pipe[1];
    server_.emplace(launch);
    ::close(pipe[1]);
    std::string number;
    pollfd ready{pipe[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (::poll(&ready, 1, 1000) > 0) {
            char buffer[16];
            const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
            // Zero means that no write end is left open. The parent closes its own right after the
            // launch, so a server that dies early ends the wait at once.
            if (got <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(pipe[0]);
    if (number.find('\n') == std::string::npos) {
        throw std::runtime_error("the virtual X server did not start");
    }
    // "3\n" from the pipe becomes ":3".
    name_ = ":" + number.substr(0, number.find('\n'));
    // The number comes once the server listens; a client's answer shows it serves.
    const bool answers = waitUntil(
        [&] {
            return !ask(name_, {"xdotool", "getdisplaygeometry"}).empty();
        },
        [&] { return !server_->waitFor(std::chrono::milliseconds(0)); });
    // On a throw here server_ is already built, so its destructor still ends the server.
    if (!answers) {
        throw std::runtime_error("the virtual X server on " + name_ + " does not answer");
    }
}

WindowManager::WindowManager(const std::string& display, const std::string& directory,
                             const std::map<std::string, std::string>& environment) {
    // A configuration of its own: the system's names a menu that may be missing, and openbox
    // says so in a window that takes the focus.
    const std::filesystem::path menu = std::filesystem::path(directory) / "menu.xml";
    const std::filesystem::path configuration = std::filesystem::path(directory) / "rc.xml";
    // The temporary streams close at the end of each statement, so both files are complete before
    // openbox starts.
    std::ofstream(menu) << "<openbox_menu xmlns=\"http://openbox.org/3.4/menu\"><menu "
                           "id=\"root-menu\" label=\"Openbox\"/></openbox_menu>\n";
    std::ofstream(configuration) << "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><menu>"
                                    "<file>"
                                 << menu.string() << "</file></menu></openbox_config>\n";
    Launch launch;
    launch.arguments = {"openbox", "--config-file", configuration.string()};
    launch.environment = environment;
    // Set after the copy, so it wins over a DISPLAY in `environment`.
    launch.environment["DISPLAY"] = display;
    process_.emplace(launch);
    const bool managing = waitUntil(
        [&] {
            return ask(display, {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"})
                       .find("window id #") != std::string::npos;
        },
        [&] { return !process_->waitFor(std::chrono::milliseconds(0)); });
    if (!managing) {
        throw std::runtime_error("the window manager did not take the screen of " + display);
    }
}

}  // namespace desktop_test
