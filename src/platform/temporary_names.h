#pragma once

// The names of the program's temporary files, on every host: ".varstapunto-PID-N.tmp" beside
// the file each is to replace, so that one left by a program that was killed is known by its
// name and swept at a later start.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name of temporary file `number` of process `process`.
std::string temporaryName(long process, unsigned number);

// The process number in a name of our temporary files, or nothing for any other name.
std::optional<long> temporaryOwner(std::string_view name);

}  // namespace platform
