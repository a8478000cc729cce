/*
 * Passes each file operation on to the host's files for one directory and remembers which handles
 * were opened for writing. When such a handle is closed with commit and the close succeeds, the
 * page is asked to persist the storage. Reads, uncommitted writes and failed closes ask for
 * nothing.
 */
#include "platform/web/browser_storage.h"

#include <utility>

#include "platform/host.h"
#include "platform/web/page_calls.h"

namespace platform::web {

BrowserStorage::BrowserStorage(std::string directory)
    : files_(host::directoryFiles(std::move(directory))) {}

FileResult<FileHandle> BrowserStorage::openForReading(std::string_view name) {
    return files_->openForReading(name);
}

FileResult<FileHandle> BrowserStorage::openForWriting(std::string_view name) {
    auto opened = files_->openForWriting(name);
    if (opened.ok()) {
        writing_.insert(opened.value);
    }
    return opened;
}

FileResult<std::size_t> BrowserStorage::read(FileHandle file, std::uint64_t offset,
                                             std::span<std::uint8_t> buffer) {
    return files_->read(file, offset, buffer);
}

FileResult<std::size_t> BrowserStorage::write(FileHandle file,
                                              std::span<const std::uint8_t> bytes) {
    return files_->write(file, bytes);
}

FileFailure BrowserStorage::close(FileHandle file, bool commit) {
    // The handle is forgotten whatever the close gives, so a later file with an equal handle is
    // not taken for a written one.
    const bool written = writing_.erase(file) != 0;
    const FileFailure failure = files_->close(file, commit);
    if (written && commit && failure == FileFailure::None) {
        web_persist();
    }
    return failure;
}

}  // namespace platform::web
