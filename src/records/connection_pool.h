#pragma once

// Database connections shared by the server's threads: each call borrows one for its own use
// and gives it back; a new one is opened when all are in use.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace records {

template <typename Connection>
class ConnectionPool {
  public:
    explicit ConnectionPool(std::function<std::unique_ptr<Connection>()> open)
        : open_(std::move(open)) {}

    class Borrowed {
      public:
        Borrowed(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Borrowed() {
            if (connection_) {
                pool_.giveBack(std::move(connection_));
            }
        }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }
        // A connection left in doubt (a failed call) is closed instead of given back.
        void discard() { connection_.reset(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    Borrowed borrow() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                return Borrowed(*this, std::move(connection));
            }
        }
        return Borrowed(*this, open_());
    }

  private:
    void giveBack(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    std::function<std::unique_ptr<Connection>()> open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace records
