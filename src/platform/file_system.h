#pragma once

// The files a program sees: a small interface that every platform implements in its own way
// (POSIX files, the browser's storage), and that a test can make fail on purpose.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The kinds of failure a file-system request can report.
enum class FileFailure : std::uint8_t {
    None,
    FileNotFound,
    NoMoreFiles,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    InvalidFunction,
    RemoveCurrentDirectory,
    SharingViolation,
    LockViolation,
    WriteProtected,
    NotSameDevice,
    InvalidDrive,
    UnitNotRecognised,
    DriveNotReady,
    DataError,
    SeekError,
    MediaTypeNotRecognised,
    SectorNotFound,
    ReadFault,
    WriteFault,
    GeneralFailure,
    OutOfPaper,
    InsufficientMemory,
    MemoryRecordsDamaged,
    InvalidMemoryBlock,
    InvalidEnvironment,
    InvalidHandle,
    InvalidFormat,
    InvalidAccessCode,
    InvalidData,
    CommandNotRecognised,
    BadRequestLength,
    DiskFull,  // a write took fewer bytes than it was handed
    Other,     // any kind not named above
};

using FileHandle = int;

template <typename T>
struct FileResult {
    T value{};
    FileFailure failure = FileFailure::None;
    bool ok() const { return failure == FileFailure::None; }
};

// Names are matched without regard to case.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual FileResult<FileHandle> openForReading(std::string_view name) = 0;
    // Opens an empty file that takes the place of `name` (created with that spelling when no
    // file of that name exists) only when it is closed with commit = true.
    virtual FileResult<FileHandle> openForWriting(std::string_view name) = 0;
    // Reads up to buffer.size() bytes at `offset`; 0 bytes read is the end of the file.
    virtual FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                         std::span<std::uint8_t> buffer) = 0;
    // Appends the bytes; a result smaller than bytes.size() means the medium is full.
    virtual FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) = 0;
    // Closes the file. For a file opened for writing, commit = true puts it in place of the
    // old one, commit = false throws it away and leaves the old one as it was.
    virtual FileFailure close(FileHandle file, bool commit) = 0;

    // The last failure of a file opened (or being opened) for writing, in the system's own
    // words: the path and the reason ("/home/p/paino.enk: No space left on device"), for a
    // message beside the error line. Nothing when there was none, or the system gives none.
    virtual std::optional<std::string> lastWriteFailure() const { return std::nullopt; }
};

}  // namespace platform
