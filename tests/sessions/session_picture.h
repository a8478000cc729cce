#pragma once

// A session's final picture against its golden PNG: natively through the golden pictures'
// check (which scripts/update-goldens can regenerate); in the browser build under node, which
// has no PNG library, through a reader of the goldens' own form (8-bit indexed colour) on
// node's zlib.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/screen_image.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <vector>

// A function of the path, the address and size of the room for the pixels and the address for
// the width: it reads the picture into that room and gives its height, below 0 when it can't
// be read. Called by emscripten_run_script_int.
inline constexpr const char* kReadPng = R"JS(
(function (path, out, capacity, width) {
    const fs = require('fs');
    const zlib = require('zlib');
    let data;
    try {
        data = fs.readFileSync(path);
    } catch (e) {
        return -1;
    }
    let pos = 8;
    let w = 0;
    let h = 0;
    const idat = [];
    while (pos + 8 <= data.length) {
        const length = data.readUInt32BE(pos);
        const type = data.toString('latin1', pos + 4, pos + 8);
        const body = data.subarray(pos + 8, pos + 8 + length);
        if (type === 'IHDR') {
            w = body.readUInt32BE(0);
            h = body.readUInt32BE(4);
            if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) {
                return -2;
            }
        } else if (type === 'IDAT') {
            idat.push(body);
        }
        pos += 12 + length;
    }
    if (w * h > capacity) {
        return -3;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    let previous = new Uint8Array(w);
    for (let y = 0; y < h; ++y) {
        const filter = raw[y * (w + 1)];
        const row = raw.subarray(y * (w + 1) + 1, (y + 1) * (w + 1));
        const current = new Uint8Array(w);
        for (let x = 0; x < w; ++x) {
            const a = x > 0 ? current[x - 1] : 0;
            const b = previous[x];
            const c = x > 0 ? previous[x - 1] : 0;
            let p = 0;
            if (filter === 1) {
                p = a;
            } else if (filter === 2) {
                p = b;
            } else if (filter === 3) {
                p = (a + b) >> 1;
            } else if (filter === 4) {
                const pa = Math.abs(b - c);
                const pb = Math.abs(a - c);
                const pc = Math.abs(a + b - 2 * c);
                p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            current[x] = (row[x] + p) & 255;
        }
        HEAPU8.set(current, out + y * w);
        previous = current;
    }
    HEAP32[width >> 2] = w;
    return h;
})
)JS";

namespace session_test {

// A path as a JavaScript string.
inline std::string quotedForScript(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

inline void expectPicture(const platform::IndexedImage& actual, const std::string& golden) {
    const std::string path = (std::filesystem::path(TEST_DATA_DIR) / golden).string();
    std::vector<std::uint8_t> pixels(actual.pixels.size() + 1);
    int width = 0;
    std::string call = std::string(kReadPng) + "(" + quotedForScript(path) + ", " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(pixels.data())) + ", " +
                       std::to_string(pixels.size()) + ", " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(&width)) + ")";
    const int height = emscripten_run_script_int(call.c_str());
    ASSERT_EQ(width, actual.width) << path << " (" << height << ")";
    ASSERT_EQ(height, actual.height) << path;
    pixels.resize(actual.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        differing += pixels[i] != actual.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "pixels differ from " << path;
}

}  // namespace session_test

#else
#include "support/golden_image.h"
#include "support/scratch_directory.h"

namespace session_test {

inline void expectPicture(const platform::IndexedImage& actual, const std::string& golden) {
    const testing_support::ScratchDirectory scratch;
    const std::string shot = (scratch.path() / "final.png").string();
    ASSERT_TRUE(platform::png::writePng(shot, actual));
    testing_support::expectGolden(shot, golden);
}

}  // namespace session_test
#endif
