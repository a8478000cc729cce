#pragma once

// The commands and places that the player's hints name, in the words of the build's host: a
// POSIX shell's, or those of Windows (Explorer and its command prompt). The hints themselves
// are the same on every host.

#include <string>

namespace app {

class HintWords {
  public:
    virtual ~HintWords() = default;
    // A path as one word of a command line, quoted only when it needs to be.
    virtual std::string word(const std::string& path) const = 0;
    // The command that copies `file` into `directory`, over a file of its name there.
    virtual std::string copyInto(const std::string& file, const std::string& directory) const = 0;
    // The command that makes `directory` (and its missing parents) and then copies `file` there.
    virtual std::string makeAndCopyInto(const std::string& directory,
                                        const std::string& file) const = 0;
    // The command that moves `from` to the new name `to`.
    virtual std::string move(const std::string& from, const std::string& to) const = 0;
    // What gives the player back the right to read and write the file at `path`.
    virtual std::string giveBackFile(const std::string& path) const = 0;
    // What gives the player back the right to open the directory at `path`.
    virtual std::string giveBackDirectory(const std::string& path) const = 0;
    // Where the player's own directory for the game is, as the host's rules find it.
    virtual std::string playersDirectory() const = 0;
};

const HintWords& posixHintWords();
const HintWords& windowsHintWords();
// The build's host's (app/host/NAME.cpp).
const HintWords& hostHintWords();

}  // namespace app
