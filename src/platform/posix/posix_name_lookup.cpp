#include "platform/posix/posix_name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/posix/posix_errno.h"

namespace platform::posix {

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// A name split into the directory that holds it and the name within that directory.
struct Place {
    std::string directory;  // "." for the current directory
    std::string leaf;
};

std::optional<Place> placeOf(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        return std::nullopt;  // the system could only see a shortened name
    }
    const auto slash = name.rfind('/');
    if (slash == std::string_view::npos) {
        return Place{".", std::string(name)};
    }
    return Place{slash == 0 ? std::string("/") : std::string(name.substr(0, slash)),
                 std::string(name.substr(slash + 1))};
}

}  // namespace

FileResult<Located> locate(std::string_view name) {
    const auto place = placeOf(name);
    if (!place) {
        return failed<Located>(FileFailure::Other);
    }
    if (place->leaf.empty() || place->leaf == "." || place->leaf == "..") {
        return failed<Located>(FileFailure::PathNotFound);
    }
    const std::string exact = pathIn(place->directory, place->leaf);
    struct stat status {};
    if (::lstat(exact.c_str(), &status) == 0) {
        return {Located{exact, true}};
    }
    if (errno != ENOENT) {
        return failedWithErrno<Located>();
    }
    DIR* directory = ::opendir(place->directory.c_str());
    if (directory == nullptr) {
        return failed<Located>(errno == ENOENT ? FileFailure::PathNotFound
                                               : failureForErrno(errno));
    }
    // Of several entries that differ only in case, the first in byte order, so the choice
    // does not depend on the order the directory happens to list them in.
    std::optional<std::string> match;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view entryName(entry->d_name);
        if (equalIgnoringAsciiCase(entryName, place->leaf) && (!match || entryName < *match)) {
            match = std::string(entryName);
        }
        errno = 0;
    }
    const int readError = errno;
    ::closedir(directory);
    if (readError != 0) {
        return failed<Located>(failureForErrno(readError));
    }
    if (match) {
        return {Located{pathIn(place->directory, *match), true}};
    }
    return {Located{exact, false}};
}

std::string pathIn(const std::string& directory, const std::string& leaf) {
    if (directory == ".") {
        return leaf;
    }
    return directory == "/" ? "/" + leaf : directory + "/" + leaf;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace platform::posix
