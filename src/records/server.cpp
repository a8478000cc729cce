// The routes of the record table.

#include "records/server.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <charconv>
#include <ctime>
#include <future>
#include <nlohmann/json.hpp>

#include "records/rate_limit.h"
#include "records/replay_verdict.h"
#include "records/task_pool.h"

namespace records {
namespace {

using nlohmann::json;

// A list is at most this long; without a limit, this long.
constexpr std::int64_t kLongestList = 1000;
constexpr std::int64_t kDefaultList = 100;
// Replays that may wait for a verifier, on top of those running.
constexpr std::size_t kQueuedPerVerifier = 2;
// Threads for everything but replays: reading the table goes on through any burst of posts.
constexpr std::size_t kReadingThreads = 8;

// The digest's 32 bytes become 64 lower-case characters, high half first: the byte 0xa7 is written
// "a7". This text is the key that findByScript and insert use, so a change of its form would stop
// stored scripts from being recognised. A failure throws and reaches the client as a 500.
std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("cannot compute SHA-256");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// Wall-clock milliseconds since 1970, the unit of submittedMs; a steady clock would not do, as the
// value is stored and later shown as a date.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "2027-01-01T02:40:00Z", UTC.
std::string isoTime(std::int64_t ms) {
    // The division drops the milliseconds: 1798771200999 becomes 1798771200 and prints as
    // 2027-01-01T02:40:00Z.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // gmtime_r fills the caller's own struct; gmtime's shared one could be overwritten by another
    // thread that is answering a list.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void sendJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    // Names are sent as they are, UTF-8; an invalid byte (never stored) would be replaced.
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

// The JSON body is not empty, which is how the error handler set in the constructor knows to leave
// this message alone.
void sendError(httplib::Response& response, int status, const std::string& message) {
    // The doubled braces make a one-member object, {"error": "..."}.
    sendJson(response, status, {{"error", message}});
}

json postedEntry(const Entry& entry) {
    return {{"id", entry.id},
            {"weight", entry.weight},
            {"name", entry.name},
            {"rank", entry.rank},
            {"assisted", entry.assisted}};
}

json listedEntry(const Entry& entry) {
    return {{"id", entry.id},
            {"rank", entry.rank},
            {"weight", entry.weight},
            {"name", entry.name},
            {"submitted", isoTime(entry.submittedMs)},
            {"assisted", entry.assisted}};
}

// A whole number from `low` to `high` in a query parameter; `fallback` when it is not given.
std::optional<std::int64_t> numberParameter(const httplib::Request& request, const char* name,
                                            std::int64_t fallback, std::int64_t low,
                                            std::int64_t high) {
    if (!request.has_param(name)) {
        return fallback;
    }
    const std::string text = request.get_param_value(name);
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "10x" stops short of the end, an empty "limit=" fails to
    // parse and a value too large for 64 bits is out of range. All of these give nullopt, unlike a
    // missing parameter, which gives the fallback.
    if (failure != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> liftId(const httplib::Request& request) {
    // The route's first capture, which is whatever stood between the slashes, so it may well be no
    // number.
    const std::string text = request.matches[1];
    std::int64_t id = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
    // "12x" and an overflowing number give nullopt; "-3" does parse, and is left to the store to
    // look up.
    if (failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

// Who sent `request`: its peer, or behind a reverse proxy the address the proxy added last to
// X-Forwarded-For.
std::string clientAddress(const httplib::Request& request, bool forwarded) {
    if (!forwarded || !request.has_header("X-Forwarded-For")) {
        return request.remote_addr;
    }
    const std::string chain = request.get_header_value("X-Forwarded-For");
    // Entries before the last comma came with the request and could be chosen by the client, so
    // they are not used: "a, b" gives "b".
    const auto comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    const auto first = last.find_first_not_of(' ');
    // Nothing but spaces after the last comma falls back to the peer's address, so that the rate
    // limit does not count under an empty name.
    return first == std::string::npos ? request.remote_addr : last.substr(first);
}

}  // namespace

// The state that the handlers share across the HTTP threads. It lives on the heap behind parts_,
// so the references the route lambdas hold stay good for the server's life.
struct Server::Parts {
    // `given` is moved from by the first initializer, so the later ones read the member
    // `settings`. With 4 verifiers the pool gets 4 workers and 4 * 2 = 8 waiting places.
    Parts(ServerSettings given, RecordStore& table)
        : settings(std::move(given)),
          store(table),
          rateLimit(settings.postsPerWindow, settings.postWindow),
          verifiers(settings.verifiers, settings.verifiers * kQueuedPerVerifier) {}

    void post(const httplib::Request& request, httplib::Response& response);
    void listRecords(const httplib::Request& request, httplib::Response& response);
    void liftScript(const httplib::Request& request, httplib::Response& response);
    void liftGraph(const httplib::Request& request, httplib::Response& response);

    // Must stay declared before rateLimit and verifiers: members are initialized in declaration
    // order, and both are built from it.
    ServerSettings settings;
    // Not owned: the store must outlive the server.
    RecordStore& store;
    RateLimit rateLimit;
    TaskPool verifiers;
    httplib::Server http;
    int port = 0;
};

// The steps run from cheap to costly: rate limit, length, parsing, hash lookup and only then a
// replay. A script that is malformed or already in the table therefore takes no verifier, though
// it has still passed through the rate limit.
void Server::Parts::post(const httplib::Request& request, httplib::Response& response) {
    if (const auto wait = rateLimit.admit(clientAddress(request, settings.forwarded))) {
        response.set_header("Retry-After", std::to_string(wait->count()));
        sendError(response, 429,
                  "more than " + std::to_string(settings.postsPerWindow) + " lifts in " +
                      std::to_string(settings.postWindow.count()) +
                      " s from one address; try "
                      "again in " +
                      std::to_string(wait->count()) + " s");
        return;
    }
    const std::string& script = request.body;
    if (script.size() > kLongestScript) {
        sendError(response, 413, "a script is at most 256 KiB");
        return;
    }
    const auto facts = readScript(script);
    if (const auto* refusal = std::get_if<Refusal>(&facts)) {
        sendError(response, refusal->status, refusal->message);
        return;
    }
    const std::string sha256 = sha256Hex(script);
    // The hash covers the exact bytes, so posting the same text again returns its entry with 200
    // and no replay, while one changed byte makes it a new script.
    if (const auto known = store.findByScript(sha256)) {
        sendJson(response, 200, postedEntry(*known));
        return;
    }
    // Shared between this thread and the worker, because the handler may wake and return while the
    // worker is still inside set_value.
    auto verdict = std::make_shared<std::promise<Verdict>>();
    // The script is captured by reference without a copy. This holds only because the handler
    // waits below until the worker is done with it; a return before that wait would leave the task
    // reading a dead request.
    const bool queued = verifiers.submit([this, verdict, &script] {
        try {
            verdict->set_value(
                replayInChild(settings.replayProgram, script, settings.replayLimits));
        } catch (...) {
            // Hands the failure to the waiting handler; without it the promise would stay unset
            // and the handler would wait for ever.
            verdict->set_exception(std::current_exception());
        }
    });
    // A refused task sets no result, so the handler must leave here and not go on to wait for the
    // future.
    if (!queued) {
        response.set_header("Retry-After", "5");
        sendError(response, 503, "every verifier is busy; try again in a few seconds");
        return;
    }
    // Blocks this HTTP thread until the replay ends, and rethrows what the worker caught, which
    // then becomes a 500.
    const Verdict result = verdict->get_future().get();
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        sendError(response, refusal->status, refusal->message);
        return;
    }
    const auto& lift = std::get<ProvedLift>(result);
    // Two posts of the same script can both miss the lookup above and both be replayed. The insert
    // settles it: one gets 201, the other the stored entry with 200.
    const Insertion inserted =
        store.insert(NewEntry{lift.weight, lift.name, std::get<ScriptFacts>(facts).startRecord,
                              lift.assisted, sha256, script, nowMs()});
    sendJson(response, inserted.created ? 201 : 200, postedEntry(inserted.entry));
}

void Server::Parts::listRecords(const httplib::Request& request, httplib::Response& response) {
    const auto limit = numberParameter(request, "limit", kDefaultList, 0, kLongestList);
    // The list query adds the row number to the offset to form the rank; half the 64-bit range as
    // the ceiling keeps that sum from overflowing.
    const auto offset =
        numberParameter(request, "offset", 0, 0, std::numeric_limits<std::int64_t>::max() / 2);
    if (!limit || !offset) {
        sendError(response, 400,
                  "limit is a whole number from 0 to " + std::to_string(kLongestList) +
                      " and offset one from 0");
        return;
    }
    // A missing parameter reads as an empty string, which is taken like "false": the list of
    // unassisted lifts.
    const std::string assisted = request.get_param_value("assisted");
    if (!assisted.empty() && assisted != "true" && assisted != "false") {
        sendError(response, 400, "assisted is true or false");
        return;
    }
    // Made an array explicitly, so that an empty page is sent as [] and not as null.
    json list = json::array();
    for (const Entry& entry : store.list(assisted == "true", *limit, *offset)) {
        list.push_back(listedEntry(entry));
    }
    sendJson(response, 200, list);
}

void Server::Parts::liftScript(const httplib::Request& request, httplib::Response& response) {
    const auto id = liftId(request);
    // An id that is no number skips the store and ends in the same 404 as an id without a row.
    const auto script = id ? store.script(*id) : std::nullopt;
    if (!script) {
        sendError(response, 404, "no such lift");
        return;
    }
    response.set_content(*script, "text/plain; charset=utf-8");
}

// Takes its turn in the same pool as posted scripts, so a burst of posts can answer a graph
// request with 503, and the other way round.
void Server::Parts::liftGraph(const httplib::Request& request, httplib::Response& response) {
    const auto id = liftId(request);
    const auto script = id ? store.script(*id) : std::nullopt;
    if (!script) {
        sendError(response, 404, "no such lift");
        return;
    }
    // Drawn by replaying the lift, in a process of its own on the verifiers' pool.
    auto graph = std::make_shared<std::promise<std::variant<std::string, Refusal>>>();
    // As in post, the reference to the local script is good only because the handler waits for the
    // future before it returns.
    const bool queued = verifiers.submit([this, graph, &script] {
        try {
            graph->set_value(graphInChild(settings.replayProgram, *script, settings.replayLimits));
        } catch (...) {
            graph->set_exception(std::current_exception());
        }
    });
    if (!queued) {
        response.set_header("Retry-After", "5");
        sendError(response, 503, "every verifier is busy; try again in a few seconds");
        return;
    }
    const auto drawn = graph->get_future().get();
    if (const auto* refusal = std::get_if<Refusal>(&drawn)) {
        sendError(response, refusal->status, refusal->message);
        return;
    }
    response.set_content(std::get<std::string>(drawn), "image/svg+xml");
}

// Sets up limits, handlers and routes but opens no socket: bind() comes next, then serve().
Server::Server(ServerSettings settings, RecordStore& store)
    : parts_(std::make_unique<Parts>(std::move(settings), store)) {
    Parts& parts = *parts_;
    httplib::Server& http = parts.http;
    // Posts wait for a verifier in their own threads (at most as many as the verifiers and
    // their queue); the rest answer everything else.
    const std::size_t threads =
        parts.settings.verifiers * (1 + kQueuedPerVerifier) + kReadingThreads;
    // With 4 verifiers this is 4 * (1 + 2) + 8 = 20 threads: up to 12 can be blocked on replays
    // while 8 still answer. The library owns and deletes the pool returned here.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Lets the library refuse a longer body with 413 before post runs; the error handler below
    // supplies the message.
    http.set_payload_max_length(kLongestScript);
    // An idle kept-alive connection occupies a thread of the pool, so it is let go after 2
    // seconds.
    http.set_keep_alive_timeout(2);
    // An answer goes out whole at once, not held back for the client's acknowledgement.
    http.set_tcp_nodelay(true);
    http.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // A page of another origin (a URL set when it was built) may use the table.
        if (request.path.starts_with("/api/")) {
            response.set_header("Access-Control-Allow-Origin", "*");
        }
    });
    // Called for the handlers' own error answers too, hence the test for an empty body: only
    // answers the library made itself, such as an unknown path, get a message here.
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            sendError(response, response.status,
                      response.status == 413   ? "a script is at most 256 KiB"
                      : response.status == 404 ? "not found"
                                               : "the request could not be answered");
        }
    });
    // Where exceptions from the handlers end up: a failed database call, a failed hash, or a
    // replay failure rethrown by the future. The reason goes both to stderr and to the client.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                  const std::exception_ptr& failure) {
        std::string why = "an unexpected failure";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            why = error.what();
        } catch (...) {
        }
        std::fprintf(stderr, "varstapunto-records: %s\n", why.c_str());
        sendError(response, 500, why);
    });
    http.Post("/api/lifts", [&parts](const httplib::Request& request, httplib::Response& response) {
        parts.post(request, response);
    });
    http.Get("/api/records",
             [&parts](const httplib::Request& request, httplib::Response& response) {
                 parts.listRecords(request, response);
             });
    // [^/]+ cannot cross a slash, so /api/lifts/7/graph.svg does not match here and falls to the
    // next route.
    http.Get(R"(/api/lifts/([^/]+))",
             [&parts](const httplib::Request& request, httplib::Response& response) {
                 parts.liftScript(request, response);
             });
    http.Get(R"(/api/lifts/([^/]+)/graph\.svg)",
             [&parts](const httplib::Request& request, httplib::Response& response) {
                 parts.liftGraph(request, response);
             });
    if (parts.settings.page) {
        http.set_mount_point("/", *parts.settings.page);
    } else {
        http.Get("/", [](const httplib::Request&, httplib::Response& response) {
            sendError(response, 404, "this server serves no page (--page DIR serves one)");
        });
    }
}

// Defined here, where Parts is complete; the header only declares it, and unique_ptr cannot delete
// an incomplete type.
Server::~Server() = default;

// Must succeed before serve() is called. Port 0 asks the system for a free port and returns the
// one it chose; a failure returns -1.
int Server::bind() {
    Parts& parts = *parts_;
    if (parts.settings.port == 0) {
        parts.port = parts.http.bind_to_any_port(parts.settings.address);
    } else if (parts.http.bind_to_port(parts.settings.address, parts.settings.port)) {
        parts.port = parts.settings.port;
    } else {
        parts.port = -1;
    }
    return parts.port;
}

bool Server::serve() {
    return parts_->http.listen_after_bind();
}

void Server::stop() {
    parts_->http.stop();
}

}  // namespace records
