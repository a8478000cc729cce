/*
 * Keeps stored files in one map and open handles in another, tied together by the upper-cased
 * name. Opening for reading copies the file's bytes into the handle, while opening for writing
 * starts an empty buffer. Written bytes reach the stored files only through a close with commit;
 * without it the buffer is dropped.
 */
#include "platform/memory_file_system.h"

#include <algorithm>

namespace platform {

// Changes a to z alone ('a', 97, becomes 'A', 65) and ignores the locale, so the bytes of UTF-8
// letters beyond ASCII stay intact.
std::string MemoryFileSystem::key(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

void MemoryFileSystem::put(std::string_view name, std::string bytes) {
    files_[key(name)] = std::move(bytes);
}

const std::string* MemoryFileSystem::find(std::string_view name) const {
    const auto found = files_.find(key(name));
    return found == files_.end() ? nullptr : &found->second;
}

FileResult<FileHandle> MemoryFileSystem::openForReading(std::string_view name) {
    const std::string* bytes = find(name);
    if (bytes == nullptr) {
        return {-1, FileFailure::FileNotFound};
    }
    // The handle reads its own copy, so a later put or commit under this name does not disturb it.
    open_[next_] = Open{key(name), *bytes, false};
    return {next_++};
}

FileResult<FileHandle> MemoryFileSystem::openForWriting(std::string_view name) {
    // The stored file is not touched here and can still be read until the commit.
    open_[next_] = Open{key(name), {}, true};
    return {next_++};
}

FileResult<std::size_t> MemoryFileSystem::read(FileHandle file, std::uint64_t offset,
                                               std::span<std::uint8_t> buffer) {
    const auto found = open_.find(file);
    if (found == open_.end() || found->second.writing) {
        return {0, FileFailure::InvalidHandle};
    }
    const std::string& bytes = found->second.bytes;
    if (offset >= bytes.size()) {
        return {0};
    }
    const auto start = static_cast<std::size_t>(offset);  // below the size, so it fits
    // With 10 bytes stored, offset 8 and a buffer of 4, the count is 2.
    const std::size_t count = std::min(buffer.size(), bytes.size() - start);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), count, buffer.begin());
    return {count};
}

FileResult<std::size_t> MemoryFileSystem::write(FileHandle file,
                                                std::span<const std::uint8_t> bytes) {
    const auto found = open_.find(file);
    if (found == open_.end() || !found->second.writing) {
        return {0, FileFailure::InvalidHandle};
    }
    found->second.bytes.append(bytes.begin(), bytes.end());
    return {bytes.size()};
}

FileFailure MemoryFileSystem::close(FileHandle file, bool commit) {
    const auto found = open_.find(file);
    if (found == open_.end()) {
        return FileFailure::InvalidHandle;
    }
    if (found->second.writing && commit) {
        // If two handles write the same name, the last commit wins.
        files_[found->second.name] = std::move(found->second.bytes);
    }
    open_.erase(found);
    return FileFailure::None;
}

}  // namespace platform
