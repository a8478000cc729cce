/*
 * Breaks a text into lines of bounded width and shows it in SDL's error box; line breaks already
 * in the text stay.
 */
#include "platform/sdl/message_box.h"

#include <SDL.h>

namespace platform::sdl {

std::string wrappedForMessageBox(const std::string& text, std::size_t columns) {
    std::string wrapped;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        while (line.size() > columns) {
            // The search includes index `columns` itself, so a line may fill the full width. A
            // space at index 0 would give an empty line, so the first space past the width is
            // taken instead.
            std::size_t cut = line.rfind(' ', columns);
            if (cut == std::string::npos || cut == 0) {
                cut = line.find(' ', columns);
                if (cut == std::string::npos) {
                    break;
                }
            }
            wrapped += line.substr(0, cut) + "\n";
            // The space at the cut goes too, as the line break replaces it.
            line.erase(0, cut + 1);
        }
        wrapped += line;
        if (end == text.size()) {
            break;
        }
        wrapped += "\n";
        start = end + 1;
    }
    return wrapped;
}

void showErrorMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(),
                             wrappedForMessageBox(text).c_str(), nullptr);
}

}  // namespace platform::sdl
