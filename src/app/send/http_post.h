#pragma once

// One POST of a text to a record table's server, done in a module of its own
// (varstapunto-http, app/send/http_post.cpp) that --send loads: the HTTP library, OpenSSL and
// the compression libraries are mapped, and OpenSSL set up, only when a lift is sent, not at
// every start of the game.

#include <optional>
#include <string>

namespace app::send {

struct PostAnswer {
    std::string failure;  // why the server gave no answer; empty when it answered
    int status = 0;
    std::string body;
    std::optional<std::string> retryAfter;
};

// Posts `text` as text/plain to `origin` (http://host:port) at `path`.
using PostFunction = void(const std::string& origin, const std::string& path,
                          const std::string& text, PostAnswer& answer);
inline constexpr const char* kPostFunctionName = "varstapunto_http_post";
inline constexpr const char* kModuleFileName = "varstapunto-http.so";

}  // namespace app::send
