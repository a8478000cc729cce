/*
 * Workers share one queue under one mutex: submit adds a task at the back and wakes a worker,
 * which takes it from the front and runs it with the lock released. The destructor raises the stop
 * flag, wakes every worker and joins them.
 */
#include "records/task_pool.h"

namespace records {

TaskPool::TaskPool(std::size_t threads, std::size_t queueRoom) : queueRoom_(queueRoom) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

bool TaskPool::submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // Only waiting tasks count: with room for 2, a third is refused until a worker takes one.
        if (stopping_ || queue_.size() >= queueRoom_) {
            return false;
        }
        queue_.push_back(std::move(task));
    }
    ready_.notify_one();
    return true;
}

void TaskPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and nothing left to run
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

}  // namespace records
