#pragma once

// A message box on the desktop, for what the player must see when no terminal shows it.

#include <string>

namespace platform::sdl {

// Shows an error message and waits for the player to close it; nothing when the desktop
// can't show one.
void showErrorMessage(const std::string& title, const std::string& text);

}  // namespace platform::sdl
