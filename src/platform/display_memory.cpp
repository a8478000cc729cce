/*
 * Compares two screen memories by what their current mode displays.
 */
#include "platform/display_memory.h"

#include <algorithm>
#include <cstddef>

namespace platform {

// Cursor fields and generation are left out, so screens differing only there count as the same.
bool samePicture(const DisplayMemory& a, const DisplayMemory& b) {
    if (a.mode != b.mode) {
        return false;
    }
    if (a.mode == VideoMode::Text) {
        const auto cells = static_cast<std::size_t>(kTextRows * a.textColumns);
        // The column counts are compared first; at 40 columns only the first 1000 cells are in
        // use, and stale ones beyond them are ignored.
        return a.textColumns == b.textColumns &&
               std::equal(a.cells.begin(), a.cells.begin() + cells, b.cells.begin(),
                          [](const TextCell& x, const TextCell& y) {
                              return x.character == y.character && x.foreground == y.foreground &&
                                     x.background == y.background;
                          });
    }
    return a.mode == VideoMode::Startup || a.pixels == b.pixels;
}

}  // namespace platform
