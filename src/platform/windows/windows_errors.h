#pragma once

// The kinds of file failure that Windows error numbers (GetLastError) stand for.

#include "platform/file_system.h"

namespace platform::windows {

// The kind of failure of a Windows error number; Other for any the game does not know.
FileFailure failureForError(unsigned long error);

}  // namespace platform::windows
