#pragma once

// Sequential text files under file numbers, in the game's text format.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "console/text.h"
#include "platform/machine.h"

namespace console {

enum class FileMode { Input, Output };

// An input file's data ends after its first 4096 bytes (32 blocks), as if the file ended
// there: the record, the one file the game reads, is one line of some 300 bytes at most, and
// a damaged file of gigabytes (a sparse one, say) is never read through, nor held.
inline constexpr std::uint64_t kLongestInputFile = 4096;

class Files {
  public:
    explicit Files(platform::Machine& machine);

    void openFile(int fileNumber, const Text& name, FileMode mode);
    // The next item as a number, in extended precision; the caller stores it as a Number.
    long double readNumberItem(int fileNumber);
    Text readTextItem(int fileNumber);
    void writeNumberItem(int fileNumber, float value);
    void writeTextItem(int fileNumber, const Text& text);
    void writeItemSeparator(int fileNumber);
    void endFileLine(int fileNumber);
    // Closes every open file; a file written for Output takes the place of the old one now.
    void closeAllFiles();
    // The error stop: closes every open file, throwing away what was written for Output, so
    // the old file stays whole.
    void abandonAllFiles();

  private:
    struct OpenFile {
        platform::FileHandle handle = 0;
        FileMode mode = FileMode::Input;
        std::vector<std::uint8_t> buffer;  // Input: the current block of up to 128 bytes
        std::size_t next = 0;              // Input: index of the next unread byte
        std::uint64_t bufferOffset = 0;    // Input: file offset of the block's first byte
    };

    // The open file under the number, checked for the mode: 52 when not open, 54 otherwise.
    OpenFile& fileFor(int fileNumber, FileMode mode);
    // The next unread byte, reading the next block when the buffer is used up; none at the end
    // of the file.
    std::optional<std::uint8_t> peek(OpenFile& file);
    void skipSpaces(OpenFile& file);
    // Spaces, tabs and line feeds, then one comma, or a carriage return with its line feed.
    void passItemEnd(OpenFile& file);
    // Error 62 at the end of the data.
    void expectItem(OpenFile& file);
    void write(int fileNumber, const Text& bytes);

    platform::Machine& machine_;
    std::map<int, OpenFile> open_;
};

}  // namespace console
