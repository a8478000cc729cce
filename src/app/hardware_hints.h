#pragma once

// The hardware hints a run hands its machine: those set in this process's environment.

#include <map>
#include <string>

namespace app {

// The hardware hints as the program would find them on this machine.
std::map<std::string, std::string> hardwareHints();

}  // namespace app
