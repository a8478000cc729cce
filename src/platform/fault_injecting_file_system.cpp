/*
 * Wraps another file system and keeps one queue of planned failures per kind of request. Each
 * request first takes the oldest failure queued for its kind; with none queued, it goes through to
 * the wrapped system, which has to outlive this object.
 */
#include "platform/fault_injecting_file_system.h"

namespace platform {

void FaultInjectingFileSystem::failNext(FileRequest request, FileFailure failure) {
    failures_[request].push_back(failure);
}

std::optional<FileFailure> FaultInjectingFileSystem::takeFailure(FileRequest request) {
    const auto found = failures_.find(request);
    // A queue that has been used up stays in the map, so an entry that is found may still be
    // empty.
    if (found == failures_.end() || found->second.empty()) {
        return std::nullopt;
    }
    const FileFailure failure = found->second.front();
    found->second.pop_front();
    return failure;
}

FileResult<FileHandle> FaultInjectingFileSystem::openForReading(std::string_view name) {
    if (const auto failure = takeFailure(FileRequest::OpenForReading)) {
        // The -1 is no handle; callers go by the failure.
        return {-1, *failure};
    }
    return files_.openForReading(name);
}

FileResult<FileHandle> FaultInjectingFileSystem::openForWriting(std::string_view name) {
    if (const auto failure = takeFailure(FileRequest::OpenForWriting)) {
        return {-1, *failure};
    }
    return files_.openForWriting(name);
}

FileResult<std::size_t> FaultInjectingFileSystem::read(FileHandle file, std::uint64_t offset,
                                                       std::span<std::uint8_t> buffer) {
    if (const auto failure = takeFailure(FileRequest::Read)) {
        return {0, *failure};
    }
    return files_.read(file, offset, buffer);
}

FileResult<std::size_t> FaultInjectingFileSystem::write(FileHandle file,
                                                        std::span<const std::uint8_t> bytes) {
    if (const auto failure = takeFailure(FileRequest::Write)) {
        return {0, *failure};
    }
    return files_.write(file, bytes);
}

FileFailure FaultInjectingFileSystem::close(FileHandle file, bool commit) {
    if (const auto failure = takeFailure(FileRequest::Close)) {
        // The wrapped file is closed even so, to release its handle, and without commit, so the
        // old contents stay. The result of that close is dropped in favour of the planned failure.
        files_.close(file, false);
        return *failure;
    }
    return files_.close(file, commit);
}

}  // namespace platform
