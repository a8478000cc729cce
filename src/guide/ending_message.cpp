/*
 * Composes the title and body of the box shown after a failed run. The title depends on the last
 * terminal line alone. The body is built in order: window failure, last line, its English meaning,
 * then the hint.
 */
#include "guide/ending_message.h"

#include <string_view>

#include "guide/subtitles.h"
#include "platform/cp437.h"
#include "platform/messages.h"

namespace guide {

EndingMessage endingMessage(const std::string& lastLine, const std::optional<std::string>& hint,
                            const std::string& windowFailure) {
    // The game's texts are in code page 437, so matching needs the line in that form; a line that
    // cannot be converted is matched as it stands.
    const std::string cp437 = platform::utf8ToCp437(lastLine).value_or(lastLine);
    EndingMessage message;
    if (showsTamperMessage(cp437)) {
        message.title = "VARSTAPUNTO: the record file was changed by hand";
    } else if (lastLine.starts_with("Error ")) {
        message.title = "VARSTAPUNTO: the game stopped with an error";
    } else {
        message.title = "VARSTAPUNTO: the game stopped";
    }
    // A hint alone is not enough for a body: the text stays empty, though the title is already
    // set.
    if (lastLine.empty() && windowFailure.empty()) {
        return message;
    }
    message.text = windowFailure.empty() ? lastLine
                   : lastLine.empty()    ? windowFailure
                                         : windowFailure + "\n" + lastLine;
    if (const std::string meaning = subtitleForTerminal(cp437); !meaning.empty()) {
        message.text += "\n\n" + meaning;
    }
    if (hint) {
        // The hint as a sentence of its own, without the program's name before it.
        const std::string_view prefix = platform::kMessagePrefix;
        // A hint of the prefix followed by "delete it" becomes "Delete it"; a first byte outside a
        // to z is left alone.
        std::string sentence = hint->starts_with(prefix) ? hint->substr(prefix.size()) : *hint;
        if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') {
            sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
        }
        message.text += "\n\n" + sentence;  // no full stop: it may end in a path
    }
    return message;
}

}  // namespace guide
