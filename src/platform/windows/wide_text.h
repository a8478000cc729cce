#pragma once

// Text between the program's UTF-8 and the UTF-16 of the Windows calls.

#include <string>
#include <string_view>

namespace platform::windows {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's words for an error number of GetLastError, without the line end.
std::string errorText(unsigned long error);

}  // namespace platform::windows
