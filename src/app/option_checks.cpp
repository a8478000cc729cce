/*
 * Tests the --record path against the file system and stores the path that will be replaced in its
 * place.
 */
#include "app/option_checks.h"

#include <string>

#include "platform/host.h"
#include "platform/quoted_text.h"

namespace app {

std::optional<UsageError> checkAgainstTheSystem(Options& options) {
    // "-" is left as it is, with no file to look up.
    if (!options.recordScript || *options.recordScript == "-") {
        return std::nullopt;
    }
    const auto target = platform::host::replaceableFile(*options.recordScript);
    if (!target.refusal.empty()) {
        return UsageError{"--record " + platform::quotedForMessage(*options.recordScript) + " " +
                          target.refusal};
    }
    options.recordScript = target.path;
    return std::nullopt;
}

}  // namespace app
