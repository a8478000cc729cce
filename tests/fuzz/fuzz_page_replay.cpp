// A replay link's data as the page decodes it: deflate-raw inflated only up to one byte more
// than a replay may have (the page's decoder stops there too), then the page's decision. Any
// bytes end in a refusal or a script that parses whole within the bound; none inflates past it.

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/script/key_script.h"
#include "platform/web/watched_replay.h"

namespace {

// The first `limit` bytes that the deflate-raw data inflates to; nothing when it is damaged
// or ends too soon before the limit.
std::optional<std::string> inflateUpTo(const std::uint8_t* data, std::size_t size,
                                       std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        std::abort();
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::string out;
    std::array<char, 16384> buffer{};
    int result = Z_OK;
    while (out.size() < limit && result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(std::min(buffer.size(), limit - out.size()));
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), static_cast<std::size_t>(
                                      stream.next_out - reinterpret_cast<Bytef*>(buffer.data())));
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // the data ends before its last block
        }
    }
    inflateEnd(&stream);
    if (out.size() < limit && result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t limit = platform::web::kLongestReplay + 1;
    const auto script = inflateUpTo(data, size, limit);
    if (!script) {
        return 0;  // the page calls the link damaged or cut short
    }
    if (script->size() > limit) {
        std::fprintf(stderr, "inflated past the limit: %zu bytes\n", script->size());
        std::abort();
    }
    const std::string refusal = platform::web::replayRefusal(*script);
    const bool tooLong = script->size() > platform::web::kLongestReplay;
    const bool parses = std::holds_alternative<platform::script::KeyScript>(
        platform::script::parseKeyScript(*script));
    if (tooLong != (refusal.find("longer than") != std::string::npos) ||
        (!tooLong && refusal.empty() != parses)) {
        std::fprintf(stderr, "refusal '%s' for %zu bytes that %s\n", refusal.c_str(),
                     script->size(), parses ? "parse" : "do not parse");
        std::abort();
    }
    return 0;
}
