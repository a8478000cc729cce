#pragma once

// Tells when a device appears in a folder of device nodes (/dev/input), without looking at it
// again and again: a thread of its own sleeps on the system's notice of the folder's changes.
// A folder not there yet is watched for from its parent.

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace platform::sdl {

class DeviceWatch {
  public:
    // Calls `appeared` from its thread whenever a name appears in `folder` or one there changes
    // its permissions (a node is made usable after it appears), and when the folder appears.
    DeviceWatch(std::filesystem::path folder, std::function<void()> appeared);
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;
    ~DeviceWatch();

    // Whether it watches; not so when the system gives no notices of the folder or its parent,
    // or they failed: then nobody is told and the devices must be looked for.
    bool watching() const { return running_.load(); }

  private:
    void watchFolder();
    void run();

    std::filesystem::path folder_;
    std::function<void()> appeared_;
    int notices_ = -1;
    int stop_ = -1;
    int folderWatch_ = -1;
    int parentWatch_ = -1;
    std::atomic<bool> running_ = false;
    std::thread thread_;
};

}  // namespace platform::sdl
