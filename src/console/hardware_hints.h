#pragma once

// The environment variables that tell the console about the PC's hardware, as a DOS program's
// runtime read them at loading.

#include <array>
#include <string_view>

namespace console {

// Given at all (whatever its value), the display is taken as an adapter without the graphics
// mode the game needs.
inline constexpr std::string_view kNoGraphicsHint = "CGASNOWCHK";

// Every hint there is: "87" (a maths coprocessor), "HERC" and "VGA" (display adapters) have
// no hardware to steer here, but a machine passes them on like the one that does.
inline constexpr std::array<std::string_view, 4> kHardwareHints = {"87", kNoGraphicsHint, "HERC",
                                                                   "VGA"};

}  // namespace console
