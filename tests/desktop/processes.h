#pragma once

// Child processes for the desktop smoke test: a virtual X server, the game, the key sender.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

struct Launch {
    std::vector<std::string> arguments;              // the program first, found on the PATH
    std::map<std::string, std::string> environment;  // added to this process's
    std::string directory;                           // empty: this process's
    std::string standardOutput;                      // a file; empty: /dev/null
    std::string standardError;                       // a file; empty: /dev/null
    int keepOpen = -1;  // a descriptor the child keeps (Xvfb's -displayfd)
};

class Process {
  public:
    explicit Process(const Launch& launch);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();  // ends the process if it still runs

    // The exit status once it has ended within `limit`; nothing when it still runs.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    pid_t id() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end and returns what it wrote on its standard output ("" when it
// failed or took longer than `limit`).
std::string output(const Launch& launch, std::chrono::milliseconds limit);

// Whether a program of this name is on the PATH.
bool onPath(const std::string& program);

// The whole of a file a child wrote (its output, say); "" when there is none.
std::string readFile(const std::string& path);

// A virtual X server on a display it picks itself, for as long as it lives, made once it
// answers a client. It never starts over: by default a server resets when its last client
// leaves, and turns away a client that comes meanwhile. With a `screenDirectory`, its screen
// is kept there as it is shown, an XWD file (Xvfb_screen0).
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& screenDirectory = {});
    const std::string& name() const { return name_; }  // such as ":3"

  private:
    std::optional<Process> server_;
    std::string name_;
};

// A window manager (openbox) on a display, made once it has taken the screen: its check window
// named on the root window. A window mapped while it is still starting may stay unmapped for
// good. Its configuration goes to `directory`; `environment` is added to its own.
class WindowManager {
  public:
    WindowManager(const std::string& display, const std::string& directory,
                  const std::map<std::string, std::string>& environment);

  private:
    std::optional<Process> process_;
};

}  // namespace desktop_test
