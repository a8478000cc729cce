#pragma once

// What the page accepts as a replay to watch: a key script of at most kLongestReplay bytes
// that the key script parser takes whole (a NUL byte, say, is refused as on the command
// line). The page's decoder of links stops at kLongestReplay + 1 bytes, so no link fills the
// memory however far it inflates.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

inline constexpr std::size_t kLongestReplay = std::size_t{1} << 20;

// Why the page cannot watch `script` (its first bytes as the page read or decoded them, at
// most kLongestReplay + 1): "line N: what is wrong", or that it is too long; "" when nothing
// is wrong.
std::string replayRefusal(std::string_view script);

}  // namespace platform::web
