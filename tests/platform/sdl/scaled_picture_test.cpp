/*
 * Checks that a scaled picture recomputes only the place rows touched by changed image rows, and
 * that the result still equals a full nearest-neighbour scaling. Each update returns a half-open
 * range of rows; Place writes just those rows over its kept pixels, as a texture would, and
 * expectScaled then compares the whole place with the image. A range that is too small therefore
 * leaves stale or zero pixels that the comparison finds.
 */
#include "platform/sdl/scaled_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::IndexedImage;
using platform::kPalette;
using platform::Size;
using platform::sdl::ScaledPicture;
using Rows = ScaledPicture::Rows;

IndexedImage picture(int width, int height) {
    IndexedImage image{width, height, {}};
    // Stepping by 7 modulo 16 gives neighbours in a row different colours, so a column shifted by
    // one shows up.
    for (int i = 0; i < width * height; ++i) {
        image.pixels.push_back(static_cast<std::uint8_t>(i * 7 % 16));
    }
    return image;
}

// The place's pixels as the window's texture keeps them: the rows of each update written over
// what the earlier ones left.
struct Place {
    std::vector<std::uint32_t> pixels;
    Size size{};

    void take(const ScaledPicture& scaled, Rows rows) {
        if (scaled.size() != size) {
            size = scaled.size();
            // A new size clears everything to 0, which lacks the opaque alpha expected later, so
            // any row the update leaves out fails the comparison.
            pixels.assign(static_cast<std::size_t>(size.width) * size.height, 0);
        }
        // The target pointer is moved to the first row of the range, since scaleInto writes from
        // there and not from the top of the place.
        scaled.scaleInto(rows, pixels.data() + static_cast<std::size_t>(rows.first) * size.width,
                         size.width);
    }
};

// Every pixel of the place: the image's pixel that nearest-neighbour scaling puts there.
void expectScaled(const Place& place, const IndexedImage& image) {
    const Size size = place.size;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // The row division must round down before the multiplication by the width. From 20 x
            // 10 to 36 x 18, place pixel x 35, y 6 takes image row 60 / 18 = 3 and column 700 / 36
            // = 19, so index 79.
            const int colour = image.pixels[static_cast<std::size_t>(
                y * image.height / size.height * image.width + x * image.width / size.width)];
            ASSERT_EQ(place.pixels[static_cast<std::size_t>(y * size.width + x)],
                      0xFF000000U | kPalette[colour])
                << x << ", " << y;
        }
    }
}

TEST(ScaledPicture, RescalesOnlyTheRowsThatChanged) {
    // 20 x 10 to 36 x 18: image row r shows on place rows from ceil(1.8 r).
    const struct {
        const char* what;
        std::vector<int> changedRows;  // of the image
        Size size;
        // One range covers all changes, with the unchanged rows between them: rows 3 and 6 start
        // at ceil(5.4) = 6 and end before ceil(12.6) = 13.
        Rows rows;
    } cases[] = {
        {"nothing", {}, {36, 18}, {0, 0}},           {"the first row", {0}, {36, 18}, {0, 2}},
        {"rows 3 and 6", {3, 6}, {36, 18}, {6, 13}}, {"the last row", {9}, {36, 18}, {17, 18}},
        {"a new size", {}, {24, 12}, {0, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScaledPicture scaled;
        Place place;
        IndexedImage image = picture(20, 10);
        const Rows first = scaled.update(image, {36, 18});
        EXPECT_EQ(first, (Rows{0, 18}));  // the first time: whole
        place.take(scaled, first);
        for (const int row : c.changedRows) {
            // Flipping bits with 9 always changes the colour and keeps it within 0 to 15.
            image.pixels[static_cast<std::size_t>(row * 20 + 5)] ^= 9;
        }
        const Rows rows = scaled.update(image, c.size);
        EXPECT_EQ(rows, c.rows);
        place.take(scaled, rows);
        expectScaled(place, image);
    }
}

TEST(ScaledPicture, AfterForgetTheWholePictureIsScaledAgain) {
    ScaledPicture scaled;
    const IndexedImage image = picture(320, 200);
    scaled.update(image, {960, 720});
    // Without this the second update, with the same image and size, would return an empty range.
    scaled.forget();
    const Rows rows = scaled.update(image, {960, 720});
    EXPECT_EQ(rows, (Rows{0, 720}));
    Place place;
    place.take(scaled, rows);
    expectScaled(place, image);
}

}  // namespace
