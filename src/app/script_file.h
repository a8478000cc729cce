#pragma once

// A key script written to a file as the session goes (or to standard output), in a new file
// beside it that takes its place once the session has started: a session that never starts
// leaves the file there as it was.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/script/recording_machine.h"

namespace app {

class ScriptFile : public platform::script::ScriptOutput {
  public:
    // "-": standard output. std::runtime_error when the new file can't be created.
    explicit ScriptFile(const std::string& path);
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    ~ScriptFile() override;

    // The session has started: the script takes the place of the file at the path (and goes
    // on being written there).
    void sessionStarted();
    // A failure to write says so on standard error, once; nothing more is written.
    bool writeLine(std::string_view line) override;
    bool failed() const { return failed_; }
    // Closes the script (a new file whose session never started is removed); false, after
    // saying so on standard error, when it is incomplete.
    bool finish();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string temporary_;  // the new file until it takes the place of path_; "" after
    bool failed_ = false;
};

}  // namespace app
