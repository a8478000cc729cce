#pragma once

// What the host system gives a run besides a machine. The host library of the build
// (platform/posix or platform/windows, linked as platform_host) defines these.

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace platform::host {

// The host's own files, relative names found in `directory` ("": the current directory).
std::unique_ptr<FileSystem> directoryFiles(std::string directory);

}  // namespace platform::host
