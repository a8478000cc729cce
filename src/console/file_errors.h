#pragma once

// The error numbers of the failures a file system reports.

#include "platform/file_system.h"

namespace console {

// The error number for a failure that the file system reports (0 for None).
int errorNumberFor(platform::FileFailure failure);

}  // namespace console
