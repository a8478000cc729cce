// The host services on a POSIX system.

#include <memory>
#include <string>
#include <utility>

#include "platform/host.h"
#include "platform/posix/posix_file_system.h"

namespace platform::host {

std::unique_ptr<FileSystem> directoryFiles(std::string directory) {
    return std::make_unique<PosixFileSystem>(std::move(directory));
}

}  // namespace platform::host
