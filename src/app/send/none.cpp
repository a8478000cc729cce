// A build without an HTTP client: --send only says so.

#include "app/send_run.h"
#include "platform/messages.h"

namespace app {

int runSend(const Options&) {
    platform::warn(
        "this build has no HTTP client, so it cannot --send (build it with Debian's "
        "libcpp-httplib-dev)");
    return 2;
}

}  // namespace app
