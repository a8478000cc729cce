#pragma once

// The keys of a Windows window (WM_KEYDOWN's virtual keys, WM_CHAR's UTF-16) as the PC's
// keys, by the rules every desktop shares.

#include <string>

#include "platform/key_rules.h"

namespace platform::windows {

// The shared rules' name of a virtual key going down, with the modifiers held now.
// `extended` is bit 24 of the message's lParam (the keypad's Enter has it).
DesktopKeyPress pressOf(unsigned virtualKey, bool extended, bool ctrl, bool leftAlt, bool anyAlt);

// Joins the UTF-16 code units of WM_CHAR into UTF-8 text, a surrogate pair into one character.
class TypedUnits {
  public:
    // The text the unit completes, "" while half a pair is waiting.
    std::string add(wchar_t unit);

  private:
    wchar_t high_ = 0;
};

}  // namespace platform::windows
