#pragma once

// A resource limit lowered, or a signal ignored, for as long as an object lives: for tests of
// what the system refuses.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace testing_support {

// A lower soft limit on a resource of this process while it lives.
class ResourceLimit {
  public:
    ResourceLimit(int resource, rlim_t soft) : resource_(resource) {
        ::getrlimit(resource_, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        EXPECT_EQ(::setrlimit(resource_, &lowered), 0);
    }
    ~ResourceLimit() { ::setrlimit(resource_, &saved_); }
    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;

  private:
    int resource_;
    rlimit saved_{};
};

// A signal ignored while this lives.
class IgnoredSignal {
  public:
    explicit IgnoredSignal(int signal) : signal_(signal), previous_(std::signal(signal, SIG_IGN)) {}
    ~IgnoredSignal() { std::signal(signal_, previous_); }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

  private:
    int signal_;
    void (*previous_)(int);
};

}  // namespace testing_support
