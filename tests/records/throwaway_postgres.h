#pragma once

// A PostgreSQL cluster of its own for the tests, made with Debian's initdb and pg_ctl in a
// temporary directory and reached only through a Unix socket there: no TCP port at all. As
// root (initdb refuses to run as root) the cluster runs as the user "postgres".

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace records_testing {

class ThrowawayPostgres {
  public:
    // The cluster, or nothing with the reason in `why` when PostgreSQL is not installed.
    static std::unique_ptr<ThrowawayPostgres> start(std::string& why) {
        const auto bin = serverPrograms();
        if (!bin) {
            why =
                "PostgreSQL is not installed (Debian's postgresql package gives "
                "/usr/lib/postgresql/VERSION/bin/initdb and pg_ctl)";
            return nullptr;
        }
        std::optional<passwd> owner;
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (user == nullptr) {
                why = "running as root, and there is no user \"postgres\" to run PostgreSQL as";
                return nullptr;
            }
            owner = *user;
        }
        return std::unique_ptr<ThrowawayPostgres>(new ThrowawayPostgres(*bin, owner));
    }

    ~ThrowawayPostgres() {
        run({pgCtl_, "-D", data_, "-m", "immediate", "stop"});
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // The URL of its database "postgres", as the server takes it.
    std::string url() const {
        return "postgresql:///postgres?host=" + directory_ + "&user=records";
    }

  private:
    ThrowawayPostgres(const std::filesystem::path& bin, std::optional<passwd> owner)
        : pgCtl_((bin / "pg_ctl").string()), owner_(owner) {
        char pattern[] = "/tmp/varstapunto-pg-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        directory_ = pattern;
        data_ = directory_ + "/data";
        if (owner_ && ::chown(pattern, owner_->pw_uid, owner_->pw_gid) != 0) {
            throw std::runtime_error("cannot give " + directory_ + " to postgres");
        }
        // The cluster's own files need no sync: it lives for one test program.
        check(run({(bin / "initdb").string(), "-D", data_, "-U", "records", "-A", "trust", "-E",
                   "UTF8", "--locale=C", "--no-sync"}),
              "initdb");
        check(run({pgCtl_, "-D", data_, "-l", directory_ + "/log", "-w", "-o",
                   "-k " + directory_ + " -c listen_addresses= -F", "start"}),
              "pg_ctl start");
    }

    static std::optional<std::filesystem::path> serverPrograms() {
        std::optional<std::filesystem::path> newest;
        std::error_code failed;
        for (const auto& version :
             std::filesystem::directory_iterator("/usr/lib/postgresql", failed)) {
            if (std::filesystem::exists(version.path() / "bin" / "initdb") &&
                (!newest || version.path() > newest->parent_path())) {
                newest = version.path() / "bin";
            }
        }
        return newest;
    }

    void check(int status, const std::string& what) const {
        if (status != 0) {
            throw std::runtime_error(what + " failed with status " + std::to_string(status) +
                                     "; see " + directory_);
        }
    }

    // Runs `line` as the cluster's owner, its output into the directory's log of commands;
    // its exit status.
    int run(std::vector<std::string> line) const {
        std::vector<char*> argv;
        argv.reserve(line.size() + 1);
        for (std::string& word : line) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const std::string log = directory_ + "/commands.log";
        const pid_t child = ::fork();
        if (child == 0) {
            if (owner_ && (::setgroups(0, nullptr) != 0 || ::setgid(owner_->pw_gid) != 0 ||
                           ::setuid(owner_->pw_uid) != 0)) {
                ::_exit(126);
            }
            // The test's own directory may be closed to the cluster's owner.
            if (::chdir(directory_.c_str()) != 0 ||
                std::freopen(log.c_str(), "a", stdout) == nullptr ||
                std::freopen(log.c_str(), "a", stderr) == nullptr) {
                ::_exit(126);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string pgCtl_;
    std::optional<passwd> owner_;
    std::string directory_;
    std::string data_;
};

}  // namespace records_testing
