/*
 * Answers the platform's questions about what to show around the picture, from the display, the
 * terminal text and the lift meter. The watching flag is passed on to the choice of subtitle and
 * silences the typing hint.
 */
#include "guide/guide.h"

#include <algorithm>

#include "guide/english_picture.h"
#include "guide/subtitles.h"

namespace guide {

platform::ScreenWords Guide::wordsFor(const platform::DisplayMemory& display,
                                      std::string_view terminal, platform::InputKind input) {
    platform::ScreenWords words;
    words.subtitle = subtitleFor(display, {input, watching_});
    // The display has the first say; the terminal's text counts only when the display gives no
    // subtitle.
    if (words.subtitle.empty()) {
        words.subtitle = subtitleForTerminal(terminal);
    }
    words.takingName = screenShown(display) == Screen::NameEntry;
    return words;
}

platform::DisplayMemory Guide::englishPicture(const platform::DisplayMemory& display) {
    // The qualifier is needed: the bare name would find this member and recurse without end.
    return guide::englishPicture(display);
}

std::optional<platform::LiftTrace> Guide::lastLift() {
    const auto& lifts = meter_.lifts();
    // Searching from the newest back skips a lift still under way, so the one finished before it
    // is still found.
    const auto last = std::find_if(lifts.rbegin(), lifts.rend(),
                                   [](const LiftCourse& lift) { return lift.ended; });
    if (last == lifts.rend()) {
        return std::nullopt;
    }
    platform::LiftTrace trace;
    for (const LiftSample& sample : last->samples) {
        trace.heights.push_back(sample.height);
        trace.bestRate = std::max(trace.bestRate, sample.pressRate);
    }
    trace.winningHeight = winningHeight();
    // The duration is the last sample's time, counted from the lift's first step; a lift without
    // samples gives 0.
    trace.seconds = last->samples.empty() ? 0 : last->samples.back().seconds;
    trace.weightKg = last->weight.kilograms;
    trace.neededRate = meter_.knownNeededRate(*last).value_or(0);  // never a search here
    trace.won = last->won;
    return trace;
}

std::string Guide::typingHint(const platform::DisplayMemory& display, std::uint8_t code) {
    return !watching_ && isIgnoredCapital(display, code) ? std::string(kCapsLockHint) : "";
}

}  // namespace guide
