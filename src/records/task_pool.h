#pragma once

// A fixed number of threads that run tasks from a bounded queue: a task past the queue's room
// is refused at once rather than kept waiting, so a burst never ties up more threads than the
// pool and its queue.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace records {

class TaskPool {
  public:
    TaskPool(std::size_t threads, std::size_t queueRoom);
    // Ends once the tasks already queued have run.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Whether the task was queued (false: the queue was full).
    bool submit(std::function<void()> task);

  private:
    void work();

    std::size_t queueRoom_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace records
