/*
 * Keeps the meter's on or off state as one line of text.
 */
#include "platform/desktop/meter_setting.h"

#include <fstream>
#include <iterator>
#include <string>

namespace platform::desktop {

bool meterShownIn(const std::filesystem::path& settings) {
    std::ifstream in(settings);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that can't be opened reads as empty text, which leaves the meter on.
    return text.find("meter off") == std::string::npos;
}

bool keepMeterShown(const std::filesystem::path& settings, bool shown) {
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);  // the same bytes everywhere
    out << (shown ? "meter on\n" : "meter off\n");
    // Closing flushes the text, so a late write error still reaches fail().
    out.close();
    return !out.fail();
}

}  // namespace platform::desktop
