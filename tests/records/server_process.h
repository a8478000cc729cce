#pragma once

// varstapunto-records run as a real process on 127.0.0.1, on a port the system picks.

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace records_testing {

class ServerProcess {
  public:
    // Starts the server with `arguments` after --port 0, and waits until it listens.
    explicit ServerProcess(const std::vector<std::string>& arguments) {
        int output[2];
        if (::pipe(output) != 0) {
            throw std::runtime_error("pipe");
        }
        std::vector<std::string> line = {RECORDS_BINARY, "--port", "0"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        argv.reserve(line.size() + 1);
        for (std::string& word : line) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(output[1], 1);
            ::close(output[0]);
            ::close(output[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(output[1]);
        output_ = ::fdopen(output[0], "r");
        // "varstapunto-records: serving http://127.0.0.1:PORT/ from ..."
        char first[512];
        if (std::fgets(first, sizeof first, output_) == nullptr) {
            throw std::runtime_error("the server ended before it listened (status " +
                                     std::to_string(wait()) + ")");
        }
        const std::string text = first;
        const auto colon = text.find(':', text.find("127.0.0.1"));
        port_ = std::stoi(text.substr(colon + 1));
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::unique_ptr<httplib::Client> client() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // Replays under the sanitizers on a loaded machine take their time.
        client->set_read_timeout(120, 0);
        return client;
    }

    // Sends `signal` and waits for the end; the exit status, or 128 + the signal's number.
    int stop(int signal) {
        ::kill(pid_, signal);
        return wait();
    }
    // What the server printed after its first line, once it has ended.
    std::string restOfOutput() {
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, output_) != nullptr) {
            text += buffer;
        }
        return text;
    }

  private:
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
};

}  // namespace records_testing
