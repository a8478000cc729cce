/*
 * Converts between palette-index pixels and PNG files through libpng. The public functions own the
 * files, buffers and libpng structs, while encode, decodeHeader and decodeRows make the calls that
 * may end in a jump, each behind its own setjmp. Reading goes in a fixed order: signature, header
 * and palette, size limit, allocation, rows, and last a check of the pixel values. A failure at
 * any step leaves the result empty, and the libpng structs are still destroyed.
 */
#include "platform/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

namespace platform::png {

namespace {

constexpr int kColours = 16;
// Far beyond any screen; keeps a damaged header from asking for gigabytes.
constexpr std::uint64_t kLargestImage = 4096 * 4096;

bool allBelow(const std::vector<std::uint8_t>& pixels, int entries) {
    // A palette may hold fewer than 16 entries: with 4 entries, a pixel of 5 refers to no colour
    // and the image is refused.
    return std::ranges::all_of(pixels, [&](std::uint8_t pixel) { return pixel < entries; });
}

std::FILE* openFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

// Failures are reported by the result, not on standard error.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    // libpng requires that an error handler never returns. The 1 comes back as setjmp's result,
    // which sends the helper into its `return false` branch.
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp: these two functions keep nothing with a destructor in
// their own frames, so the jump skips no cleanup. Their callers own every resource.
bool encode(std::FILE* file, png_structp png, png_infop info, const IndexedImage& image,
            const png_color* palette, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    // At depth 8 a pixel is one byte, so the row pointers can lead straight into the caller's
    // pixel buffer.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, kColours);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// The header of an indexed-colour image whose palette agrees with ours, or false.
bool decodeHeader(std::FILE* file, png_structp png, png_infop info, png_uint_32& width,
                  png_uint_32& height, int& entries) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (colourType != PNG_COLOR_TYPE_PALETTE) {
        return false;
    }
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, info, &palette, &entries) != PNG_INFO_PLTE || entries > kColours) {
        return false;
    }
    for (int i = 0; i < entries; ++i) {
        // Packed as 0xRRGGBB to match kPalette: red 0xAA, green 0x55, blue 0 gives 0xAA5500.
        const std::uint32_t rgb = (std::uint32_t{palette[i].red} << 16) |
                                  (std::uint32_t{palette[i].green} << 8) | palette[i].blue;
        if (rgb != kPalette[i]) {
            return false;
        }
    }
    if (bitDepth < 8) {
        png_set_packing(png);  // one byte a pixel
    }
    // Makes png_read_image run all the passes of an interlaced file. Like the packing, it must be
    // requested before png_read_update_info, which works out the resulting row size.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // readPng gives each row exactly `width` bytes, so any other row size would overrun the buffer
    // or leave gaps.
    return png_get_rowbytes(png, info) == width;
}

bool decodeRows(png_structp png, png_infop info, png_bytep* rows) {
    // decodeHeader's jump target ended when that function returned, so a new one is needed before
    // libpng is called again.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

}  // namespace

bool writePng(std::FILE* file, const IndexedImage& image) {
    // The row pointers below are computed from width and height, so the buffer must hold exactly
    // that many pixels.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return false;
    }
    png_color palette[kColours];
    for (int i = 0; i < kColours; ++i) {
        palette[i] = {static_cast<png_byte>(kPalette[i] >> 16),
                      static_cast<png_byte>(kPalette[i] >> 8), static_cast<png_byte>(kPalette[i])};
    }
    std::vector<std::uint8_t> pixels = image.pixels;
    for (std::uint8_t& pixel : pixels) {
        pixel %= kColours;  // a value outside the palette would make an invalid file
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[y] = &pixels[static_cast<std::size_t>(y) * image.width];
    }
    bool written = false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr) {
        written = encode(file, png, info, image, palette, rows.data());
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // Flushing pushes out what stdio still buffers, so a write that fails only then, as on a full
    // disk, is reported too.
    return written && std::fflush(file) == 0;
}

bool writePng(const std::string& path, const IndexedImage& image) {
    // Tested before opening, because "wb" would already have emptied an existing file.
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    std::FILE* file = openFile(path, "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = writePng(file, image);
    // fclose stands first so that the file is closed even after a failed write.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
    }
    return written;
}

std::optional<IndexedImage> readPng(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(openFile(path, "rb"));
    if (!file) {
        return std::nullopt;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        return std::nullopt;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::optional<IndexedImage> result;
    if (info != nullptr) {
        // The signature has already been read from the file, so libpng must be told not to expect
        // those 8 bytes again.
        png_set_sig_bytes(png, sizeof signature);
        png_uint_32 width = 0;
        png_uint_32 height = 0;
        int entries = 0;
        // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit. The
        // test comes before the buffer is allocated.
        if (decodeHeader(file.get(), png, info, width, height, entries) &&
            std::uint64_t{width} * height <= kLargestImage) {
            IndexedImage image{static_cast<int>(width), static_cast<int>(height), {}};
            image.pixels.resize(static_cast<std::size_t>(width) * height);
            std::vector<png_bytep> rows(height);
            for (png_uint_32 y = 0; y < height; ++y) {
                rows[y] = &image.pixels[static_cast<std::size_t>(y) * width];
            }
            if (decodeRows(png, info, rows.data()) && allBelow(image.pixels, entries)) {
                result = std::move(image);
            }
        }
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return result;
}

}  // namespace platform::png
