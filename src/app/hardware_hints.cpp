/*
 * Looks up each name in the console's list of hints in the process's environment and gathers those
 * found.
 */
#include "app/hardware_hints.h"

#include <string_view>
#include <utility>

#include "console/hardware_hints.h"
#include "platform/host.h"

namespace app {

std::map<std::string, std::string> hardwareHints() {
    std::map<std::string, std::string> hints;
    for (const std::string_view hint : console::kHardwareHints) {
        const std::string name(hint);
        // An unset variable gets no entry, rather than an empty one.
        if (auto value = platform::host::environmentVariable(name)) {
            hints[name] = std::move(*value);
        }
    }
    return hints;
}

}  // namespace app
