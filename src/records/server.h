#pragma once

// The record table's HTTP server: lifts posted as key scripts, verified by replaying them,
// kept in a RecordStore and listed heaviest first.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "records/child_replay.h"
#include "records/record_store.h"

namespace records {

// A posted script is at most this long.
inline constexpr std::size_t kLongestScript = 256 * 1024;

struct ServerSettings {
    std::string address = "127.0.0.1";
    int port = 8080;                  // 0: one the system picks
    std::optional<std::string> page;  // the directory served at /
    std::size_t postsPerWindow = 10;  // per address
    std::chrono::seconds postWindow{60};
    // Posts are counted by the last address of X-Forwarded-For (a reverse proxy's).
    bool forwarded = false;
    std::size_t verifiers = 4;  // replays at once
    ReplayLimits replayLimits;
    std::string replayProgram;  // this program, started as "replay-worker"
};

class Server {
  public:
    Server(ServerSettings settings, RecordStore& store);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the address and port; the port it got.
    int bind();
    // Serves until stop(); false when it could not listen.
    bool serve();
    // Ends serve() once the requests being answered are done. Any thread may call it.
    void stop();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace records
