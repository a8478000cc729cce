// Writes the game's icon (tools/icon_drawing.h) as a Windows icon file, for the .exe's own
// icon resource: 16, 32, 48 and 256 pixels, each an uncompressed 32-bit image, every pixel
// opaque (the icon is a square picture).
//
//   varstapunto-ico FILE

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/icon_drawing.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};

void put16(std::string& bytes, unsigned value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

// One image of the file: its bitmap header (twice the height: the colours, then the mask),
// the colours bottom row first as blue, green, red, alpha, then an all-clear mask.
std::string iconImage(const platform::IndexedImage& image) {
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t maskRow = (width + 31) / 32 * 4;
    std::string bytes;
    put32(bytes, 40);
    put32(bytes, width);
    put32(bytes, height * 2);
    put16(bytes, 1);   // planes
    put16(bytes, 32);  // bits a pixel
    put32(bytes, 0);   // uncompressed
    put32(bytes, (width * 4 + maskRow) * height);
    for (int i = 0; i < 4; ++i) {
        put32(bytes, 0);  // resolution and palette: none
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t rgb =
                platform::kPalette[image.pixels[static_cast<std::size_t>(y * image.width + x)] &
                                   15];
            put32(bytes, 0xFF000000u | rgb);
        }
    }
    bytes.append(maskRow * height, '\0');
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::vector<std::string> images;
    for (const int size : kSizes) {
        const auto icon = tools::drawIcon(size);
        if (!icon) {
            std::fprintf(stderr, "%s: the figure drew nothing\n", argv[0]);
            return 1;
        }
        images.push_back(iconImage(*icon));
    }
    // The directory: one entry per image (a size of 256 is written 0), then the images.
    std::string file;
    put16(file, 0);
    put16(file, 1);  // an icon, not a cursor
    put16(file, static_cast<unsigned>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = kSizes[i];
        file += static_cast<char>(size & 0xFF);
        file += static_cast<char>(size & 0xFF);
        file += '\0';  // no palette
        file += '\0';
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::string& image : images) {
        file += image;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << file;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
