#pragma once

// Files of a Windows system, by default in the current directory. Windows finds a name
// whatever its case by itself; a file opened for writing is a new file beside the old one,
// written whole, flushed and then renamed over it in one step on commit.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/windows/windows_replacement.h"

namespace platform::windows {

// The new file is written beside the old one as one of the program's temporaries (see
// windows_replacement.h); such files that no process holds any more (left by a kill during a
// save) are removed at the next open for writing. A read-only file is never replaced.
class WindowsFileSystem : public FileSystem {
  public:
    // Relative names (UTF-8) are found in `directory` ("": the current directory).
    explicit WindowsFileSystem(std::string directory = "");
    WindowsFileSystem(const WindowsFileSystem&) = delete;
    WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;
    ~WindowsFileSystem() override;  // throws away files still open for writing

    FileResult<FileHandle> openForReading(std::string_view name) override;
    FileResult<FileHandle> openForWriting(std::string_view name) override;
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    FileFailure close(FileHandle file, bool commit) override;
    std::optional<std::string> lastWriteFailure() const override { return lastWriteFailure_; }

  private:
    struct Open {
        void* handle = nullptr;
        bool writing = false;
        std::wstring target;  // the name it takes on commit
        Temporary temporary;  // the new file beside it, while writing
        std::string shownTarget;
    };
    // The name as the system finds it: in the directory unless it is absolute.
    std::wstring resolve(std::string_view name) const;
    FileResult<FileHandle> remember(Open open);
    void noteWriteFailure(const std::string& path, unsigned long error);

    std::string directory_;
    std::map<FileHandle, Open> open_;
    FileHandle next_ = 3;
    std::optional<std::string> lastWriteFailure_;
};

}  // namespace platform::windows
