// The module --send loads: cpp-httplib's client, and nothing of the game's.

#include "app/send/http_post.h"

#include <httplib.h>

extern "C" [[gnu::visibility("default")]] void varstapunto_http_post(
    const std::string& origin, const std::string& path, const std::string& text,
    app::send::PostAnswer& answer) {
    httplib::Client client(origin);
    // A replay on a busy server takes its time.
    client.set_read_timeout(120, 0);
    const auto result = client.Post(path, text, "text/plain");
    if (!result) {
        answer.failure = httplib::to_string(result.error());
        return;
    }
    answer.status = result->status;
    answer.body = result->body;
    if (result->has_header("Retry-After")) {
        answer.retryAfter = result->get_header_value("Retry-After");
    }
}
