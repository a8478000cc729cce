/*
 * Draws a translucent box of wrapped text over the upper part of the picture. The font is turned
 * once into a texture holding all 256 glyphs, and each draw() copies one cell of it per character,
 * scaled and tinted. The layout is worked out anew from the picture's rectangle on each call, so a
 * resized window needs no notice here; only the lines and the texture are kept between calls.
 */
#include "platform/sdl/help_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/desktop/window_help.h"
#include "platform/font8x8.h"

namespace platform::sdl {

using desktop::wrapForHelpBox;
namespace {

constexpr int kGlyph = 8;
constexpr int kAtlasColumns = 16;

}  // namespace

// The texture is made on first use and belongs to the renderer given then. Later calls return
// early without looking at their argument, so freeTextures() has to come before drawing with
// another renderer.
bool HelpBox::makeFont(SDL_Renderer* renderer) {
    if (font_ != nullptr) {
        return true;
    }
    constexpr int kSide = kAtlasColumns * kGlyph;
    font_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide,
                              kSide);
    if (font_ == nullptr) {
        return false;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(kSide) * kSide, 0);
    for (int code = 0; code < 256; ++code) {
        const Glyph& shape = glyph(static_cast<std::uint8_t>(code));
        // Code 65 lies in column 1 of row 4, so its glyph starts at x 8, y 32.
        const int left = code % kAtlasColumns * kGlyph;
        const int top = code / kAtlasColumns * kGlyph;
        for (int y = 0; y < kGlyph; ++y) {
            for (int x = 0; x < kGlyph; ++x) {
                // The highest bit of a glyph's row is its leftmost pixel.
                if ((shape[y] & (0x80 >> x)) != 0) {
                    pixels[static_cast<std::size_t>((top + y) * kSide + left + x)] = 0xFFFFFFFFu;
                }
            }
        }
    }
    // The pitch is in bytes: 128 pixels of 4 bytes each.
    SDL_UpdateTexture(font_, nullptr, pixels.data(), kSide * 4);
    // Blending lets the glyphs' zero pixels show the box behind them, and nearest scaling keeps
    // the enlarged edges sharp.
    SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(font_, SDL_ScaleModeNearest);
    return true;
}

void HelpBox::freeTextures() {
    if (font_ != nullptr) {
        SDL_DestroyTexture(font_);
        // A null pointer makes the next draw() build the font again, and makes a second call
        // harmless.
        font_ = nullptr;
    }
}

void HelpBox::draw(SDL_Renderer* renderer, const Rect& picture) {
    if (lines_.empty() || !makeFont(renderer)) {
        return;
    }
    // Characters of whole pixels, some 60 to a line at any size.
    const int scale = std::max(1, picture.width / 480);
    const int cell = kGlyph * scale;
    const int margin = std::max(4, picture.width / 64);
    const int padding = cell / 2 + 2;
    // A picture 960 wide gives scale 2, cell 16, margin 15 and padding 10, so (960 - 30 - 20) / 16
    // = 56 columns.
    const int columns = (picture.width - 2 * margin - 2 * padding) / cell;
    std::vector<std::string> rows = wrapForHelpBox(lines_, columns);
    // Between the game's rows 1 to 3 (a lift's result) and the play screen's status from row
    // 18 on: both stay in view, and the lines that do not fit are left out.
    const int boxTop = picture.y + picture.height * 3 * kGlyph / 200 + margin;
    const int boxBottom = picture.y + picture.height * 17 * kGlyph / 200 - margin;
    // With that picture 600 high, the box may reach from 87 to 393, and 286 / 18 leaves room for
    // 15 rows. The lower limit of 1 keeps the heading in a tiny window, and keeps a negative count
    // from reaching resize().
    const int fitting = std::max(1, (boxBottom - boxTop - 2 * padding) / (cell + scale));
    if (static_cast<int>(rows.size()) > fitting) {
        rows.resize(static_cast<std::size_t>(fitting));
    }
    const int height = static_cast<int>(rows.size()) * (cell + scale) + 2 * padding;
    const SDL_Rect box{picture.x + margin, boxTop, picture.width - 2 * margin, height};

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0x40, 0xE0);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0x55, 0xFF);
    SDL_RenderDrawRect(renderer, &box);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The first line, the box's heading, in yellow; the rest in white.
        const Uint8 blue = row == 0 ? 0x55 : 0xFF;
        // The tint multiplies the white glyphs and stays set on the texture, so each row sets its
        // own.
        SDL_SetTextureColorMod(font_, 0xFF, 0xFF, blue);
        const int top = box.y + padding + static_cast<int>(row) * (cell + scale);
        for (std::size_t i = 0; i < rows[row].size(); ++i) {
            // Without the unsigned cast, codes above 127 could turn negative and point outside the
            // font.
            const auto code = static_cast<std::uint8_t>(rows[row][i]);
            const SDL_Rect from{code % kAtlasColumns * kGlyph, code / kAtlasColumns * kGlyph,
                                kGlyph, kGlyph};
            const SDL_Rect to{box.x + padding + static_cast<int>(i) * cell, top, cell, cell};
            SDL_RenderCopy(renderer, font_, &from, &to);
        }
    }
}

}  // namespace platform::sdl
