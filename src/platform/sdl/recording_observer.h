#pragma once

// The key recorder fed from the desktop session: it keeps the simulated PC's clock on the same
// calls and writes each key at the simulated moment of the poll that took it.

#include <cstdio>
#include <string>

#include "platform/script/key_recorder.h"
#include "platform/sdl/session_observer.h"

namespace platform::sdl {

class RecordingObserver : public SessionObserver {
  public:
    // Starts the key script at `path`; std::runtime_error when it can't be created.
    RecordingObserver(const std::string& path, std::chrono::nanoseconds timeOfDayAtStart)
        : recorder_(path, timeOfDayAtStart), path_(path) {}

    void started() override { recorder_.sessionStarted(); }
    void consoleOperation() override { recorder_.consoleOperation(); }
    void tickWait(std::uint32_t) override { recorder_.tickWait(); }
    void keyWaitEnded(std::chrono::microseconds limit,
                      std::optional<std::chrono::nanoseconds> keyAfter) override {
        recorder_.keyWait(limit, keyAfter);
    }
    void keyTaken(KeyEvent key) override { recorder_.keyTaken(key); }
    void screenshotTaken(const std::string& name) override { recorder_.screenshot(name); }
    void closed() override { recorder_.closed(); }
    void finished(int) override {
        if (recorder_.failed()) {
            std::fprintf(stderr, "varstapunto: the key script %s is incomplete\n", path_.c_str());
        }
    }

  private:
    script::KeyRecorder recorder_;
    std::string path_;
};

}  // namespace platform::sdl
