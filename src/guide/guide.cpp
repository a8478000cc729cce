#include "guide/guide.h"

#include "guide/english_picture.h"
#include "guide/subtitles.h"

namespace guide {

platform::ScreenWords Guide::wordsFor(const platform::DisplayMemory& display,
                                      std::string_view terminal, platform::InputKind input) {
    platform::ScreenWords words;
    words.subtitle = subtitleFor(display, {input, watching_});
    if (words.subtitle.empty()) {
        words.subtitle = subtitleForTerminal(terminal);
    }
    words.takingName = screenShown(display) == Screen::NameEntry;
    return words;
}

platform::DisplayMemory Guide::englishPicture(const platform::DisplayMemory& display) {
    return guide::englishPicture(display);
}

std::string Guide::typingHint(const platform::DisplayMemory& display, std::uint8_t code) {
    return !watching_ && isIgnoredCapital(display, code) ? std::string(kCapsLockHint) : "";
}

}  // namespace guide
