#pragma once

// A message box on the desktop, for what the player must see when no terminal shows it.

#include <string>

namespace platform::sdl {

// Shows an error message and waits for the player to close it; nothing when the desktop
// can't show one.
void showErrorMessage(const std::string& title, const std::string& text);

// The text with its lines broken at spaces to at most `columns` bytes where they can be (a
// word longer than that stays whole): SDL's box on X11 makes itself as wide as the longest
// line, past the screen's edge.
std::string wrappedForMessageBox(const std::string& text, std::size_t columns = 76);

}  // namespace platform::sdl
