// --send through cpp-httplib's client: the script posted as text, the table's answer printed.

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/send_run.h"
#include "platform/messages.h"
#include "platform/quoted_text.h"

namespace app {
namespace {

// "http://host:port" and the path before /api/ of a URL such as http://host:port/table/.
struct ServerUrl {
    std::string origin;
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

}  // namespace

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
    httplib::Client client(server->origin);
    // A replay on a busy server takes its time.
    client.set_read_timeout(120, 0);
    const auto answer = client.Post(server->path + "/api/lifts", script, "text/plain");
    if (!answer) {
        platform::warn("cannot reach " + platform::escapedForMessage(url) + ": " +
                       httplib::to_string(answer.error()));
        return 1;
    }
    const auto body = nlohmann::json::parse(answer->body, nullptr, false);
    if ((answer->status == 200 || answer->status == 201) && body.is_object() &&
        body.contains("rank")) {
        std::cout << "rank " << body["rank"].get<long long>() << ": " << body.value("weight", 0)
                  << " kg by " << body.value("name", "")
                  << (body.value("assisted", false) ? " (assisted: listed apart)" : "")
                  << (answer->status == 200 ? ", already in the table" : "") << "\n";
        return 0;
    }
    std::string message = body.is_object() ? body.value("error", "") : "";
    if (message.empty()) {
        message = "status " + std::to_string(answer->status);
    }
    if (answer->status == 429 && answer->has_header("Retry-After")) {
        message += " (Retry-After: " + answer->get_header_value("Retry-After") + " s)";
    }
    platform::warn("the table refused the lift: " + message);
    return 1;
}

}  // namespace app
