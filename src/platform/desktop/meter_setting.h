#pragma once

// Whether the lift meter shows, kept in a window's settings file from one start to the next.

#include <filesystem>

namespace platform::desktop {

// As the file keeps it; a missing or unreadable file: the meter shows.
bool meterShownIn(const std::filesystem::path& settings);
// Writes it; false when the file can't be written.
bool keepMeterShown(const std::filesystem::path& settings, bool shown);

}  // namespace platform::desktop
