#pragma once

// What the strip under a window's picture holds for the screen shown, as the guide tells it:
// the same in every desktop window.

#include "platform/desktop/guide_panel.h"
#include "platform/display_memory.h"
#include "platform/guidance.h"

namespace platform::desktop {

// The subtitle (with the word on T until the player has used it), the meter while it is on
// and shows something, and the last lift's graph once a lift is over.
PanelContent stripContent(Guidance& guidance, const DisplayMemory& display, InputKind input,
                          bool meterShown, bool englishTold);

}  // namespace platform::desktop
