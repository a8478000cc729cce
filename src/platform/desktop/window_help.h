#pragma once

// What the window says around the picture, in English: its title, the help box's lines, and
// short notices (a screenshot saved, the Caps Lock hint) that stand for a few seconds.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform::desktop {

// Whether the messages locale the environment names (LC_ALL, LC_MESSAGES or LANG, the first
// one set and not empty) is Finnish.
bool finnishLocale(const host::Environment& environment);

// The window's title: "VARSTAPUNTO", with "(F1: help)" for a player who may read no Finnish;
// what a replay watched is (its note, "Replay x2"), and a notice, when there are, after it.
std::string windowTitle(bool finnish, const std::string& notice, const std::string& watching = {});

// The help box's lines: a heading, the subtitle of the screen shown (lines apart by "\n"), the
// notice, the keys of a replay when one is watched, and the window's own keys.
std::vector<std::string> helpLines(const std::string& subtitle, const std::string& notice,
                                   bool watching = false);

// The lines wrapped at word breaks to at most `columns` characters (code page 437; a
// character the code page lacks shows as "?").
std::vector<std::string> wrapForHelpBox(const std::vector<std::string>& lines, int columns);

// A notice and the time it ends.
class Notice {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds kShownFor{2};

    void show(std::string text, Clock::time_point now) {
        text_ = std::move(text);
        until_ = now + kShownFor;
    }
    // Ends it once its time has come; whether it ended now.
    bool expire(Clock::time_point now) {
        if (text_.empty() || now < until_) {
            return false;
        }
        text_.clear();
        return true;
    }
    bool active() const { return !text_.empty(); }
    const std::string& text() const { return text_; }
    Clock::time_point until() const { return until_; }

  private:
    std::string text_;
    Clock::time_point until_{};
};

}  // namespace platform::desktop
