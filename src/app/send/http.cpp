// --send through cpp-httplib's client, in the module app/send/http_post.cpp loaded here: the
// script posted as text, the table's answer printed.

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/send/http_post.h"
#include "app/send_run.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/quoted_text.h"

namespace app {
namespace {

// "http://host:port" and the path before /api/ of a URL such as http://host:port/table/.
struct ServerUrl {
    // Scheme, host and port with no slash after them, as the HTTP client takes them.
    std::string origin;
    // Empty, or starting with a slash and not ending with one, so that "/api/lifts" can be
    // appended as it is.
    std::string path;
};

std::optional<ServerUrl> serverUrl(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos ||
        (url.substr(0, scheme) != "http" && url.substr(0, scheme) != "https")) {
        return std::nullopt;
    }
    const auto slash = url.find('/', scheme + 3);
    ServerUrl server{url.substr(0, slash), slash == std::string::npos ? "" : url.substr(slash)};
    while (server.path.ends_with("/")) {
        server.path.pop_back();
    }
    return server;
}

// The module's post function: beside the program in a build tree, else where it is installed
// (found from the program's own place, so a relocated installation finds its own).
send::PostFunction* postFunction(std::string& failure) {
    namespace fs = std::filesystem;
    // In order of preference: the first candidate that exists is the one loaded. When the
    // program's own place is unknown, just the installed path is tried.
    std::vector<fs::path> candidates;
    if (const auto program = platform::host::programFile()) {
        candidates.push_back(program->parent_path() / send::kModuleFileName);
        candidates.push_back(program->parent_path() / VARSTAPUNTO_HTTP_MODULE_FROM_BINARY);
    }
    candidates.push_back(VARSTAPUNTO_INSTALLED_HTTP_MODULE);
    std::error_code error;
    for (const fs::path& candidate : candidates) {
        // The overload with an error code doesn't throw, so a candidate that can't be examined is
        // passed over like a missing one.
        if (!fs::is_regular_file(candidate, error)) {
            continue;
        }
        // Kept loaded until the program ends.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A module that is there but doesn't load ends the search, so that the message gives its
        // own reason and not that of a later candidate.
        if (module == nullptr) {
            failure = ::dlerror();
            return nullptr;
        }
        void* post = ::dlsym(module, send::kPostFunctionName);
        if (post == nullptr) {
            failure = ::dlerror();
            return nullptr;
        }
        // The lookup is by name alone and checks no types: the module's extern "C" function must
        // keep exactly the signature of PostFunction.
        return reinterpret_cast<send::PostFunction*>(post);
    }
    // The installed path is always pushed, so back() has an element; it is the one place the
    // message names.
    failure = "no " + candidates.back().lexically_normal().string();
    return nullptr;
}

}  // namespace

// Needs both sendUrl and sendScript set, as they are dereferenced unchecked. The status tells how
// far it got: 2 when nothing was posted, 1 when the server gave no answer or refused the lift, 0
// when it gave a rank.
int runSend(const Options& options) {
    const std::string& url = *options.sendUrl;
    const std::string& file = *options.sendScript;
    const auto server = serverUrl(url);
    if (!server) {
        platform::warn("--send needs a URL of http:// or https://, not " +
                       platform::quotedForMessage(url, 60));
        return 2;
    }
    std::ifstream input(file, std::ios::binary);
    if (!input.is_open()) {
        platform::warn("cannot open " + platform::escapedForMessage(file));
        return 2;
    }
    const std::string script{std::istreambuf_iterator<char>(input),
                             std::istreambuf_iterator<char>()};
    if (input.bad()) {
        platform::warn("cannot read " + platform::escapedForMessage(file));
        return 2;
    }
    std::string failure;
    send::PostFunction* const post = postFunction(failure);
    if (post == nullptr) {
        platform::warn("cannot load the HTTP client: " + failure);
        return 2;
    }
    send::PostAnswer answer;
    post(server->origin, server->path + "/api/lifts", script, answer);
    if (!answer.failure.empty()) {
        platform::warn("cannot reach " + platform::escapedForMessage(url) + ": " + answer.failure);
        return 1;
    }
    // With false as the last argument a body that isn't JSON gives a discarded value instead of an
    // exception; is_object() is then false, and an HTML page sent with status 502 ends as "status
    // 502" below.
    const auto body = nlohmann::json::parse(answer.body, nullptr, false);
    if ((answer.status == 200 || answer.status == 201) && body.is_object() &&
        body.contains("rank")) {
        std::cout << "rank " << body["rank"].get<long long>() << ": " << body.value("weight", 0)
                  << " kg by " << body.value("name", "")
                  << (body.value("assisted", false) ? " (assisted: listed apart)" : "")
                  << (answer.status == 200 ? ", already in the table" : "") << "\n";
        return 0;
    }
    std::string message = body.is_object() ? body.value("error", "") : "";
    if (message.empty()) {
        message = "status " + std::to_string(answer.status);
    }
    if (answer.status == 429 && answer.retryAfter) {
        message += " (Retry-After: " + *answer.retryAfter + " s)";
    }
    platform::warn("the table refused the lift: " + message);
    return 1;
}

}  // namespace app
