// The file reader's number rule: any item reads without a fault, and a number that fits a
// Number, written as fileNumberText, reads back as the same Number.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/number_parsing.h"
#include "console/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const console::Text item(reinterpret_cast<const char*>(data), size);
    const long double value = console::parseNumberItem(item);
    if (std::isnan(value)) {
        std::fprintf(stderr, "an item read as not a number\n");
        std::abort();
    }
    if (std::fabs(value) > static_cast<long double>(FLT_MAX)) {
        return 0;  // error 6 when the game stores it
    }
    const auto number = static_cast<float>(value);
    if (!std::isfinite(number)) {
        return 0;  // rounded up beyond the largest Number: error 6 as well
    }
    const console::Text written = console::fileNumberText(number);
    const auto again = static_cast<float>(console::parseNumberItem(written));
    if (again != number) {
        std::fprintf(stderr, "%.9g is written as %s and reads back as %.9g\n",
                     static_cast<double>(number), written.c_str(), static_cast<double>(again));
        std::abort();
    }
    return 0;
}
