/*
 * Opens an SDL window with an accelerated or a software renderer and draws palette images in it.
 * On the accelerated path, upload fills a texture and draw has the renderer scale it; on the
 * software path, drawScaled scales the image on the processor and sends only the changed rows
 * unless the whole window is due. last_ keeps the latest image, so showAgain can draw without a
 * new one. Panel and help box go on after the picture on both paths. Textures belong to the
 * renderer, so they are freed before it.
 */
#include "platform/sdl/window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/guide_panel.h"

namespace platform::sdl {
namespace {

// SDL keeps only its latest error text, so this must be called straight after the call that
// failed.
[[noreturn]] void fail(const std::string& what) {
    throw DisplayFailure(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(bool fullscreen, DrawingChoice choice) {
    // These values stand in when SDL can't tell the usable area.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const Size size = startingWindowSize({usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::string cause;
    if (choice.drawing == Drawing::Accelerated) {
        cause = openAccelerated(size, flags, choice.forced);
    }
    // No renderer here means that software drawing was chosen, that acceleration failed, or that
    // it was given up as a software rasterizer. Only the failure leaves a cause, so only then is
    // fallback_ set.
    if (renderer_ == nullptr) {
        openSoftware(size, flags, cause);
        if (!cause.empty()) {
            fallback_ = cause;
        }
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The whole-factor step before a smooth one is worth it only on the graphics processor.
    targetsSupported_ =
        drawing_ == Drawing::Accelerated && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (fullscreen) {
        SDL_ShowCursor(SDL_DISABLE);
    }
    // Typed characters arrive as SDL text events only while text input is on.
    SDL_StartTextInput();
}

// Returns the reason for a failure, or "" both on success and when a software rasterizer was
// turned down. The caller must look at renderer_ to tell those two apart.
std::string Window::openAccelerated(Size size, Uint32 flags, bool forced) {
    // Made for OpenGL from the start, so that SDL need not make the window a second time for
    // its renderer.
    window_ = SDL_CreateWindow("VARSTAPUNTO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags | SDL_WINDOW_OPENGL);
    if (window_ == nullptr) {
        return std::string("no OpenGL window (") + SDL_GetError() + ")";
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
        // The error text is taken before the window is destroyed, as a later SDL call could
        // replace it.
        std::string cause = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return cause;
    }
    drawing_ = Drawing::Accelerated;
    const std::string name = openGlRenderer();
    // A forced choice keeps OpenGL even when it runs on the processor. Otherwise window and
    // renderer both go, because openSoftware makes a window without the OpenGL flag.
    if (!forced && isSoftwareRasterizer(name)) {
        // OpenGL on the processor: SDL's own software renderer does the same work for less.
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
    }
    return {};
}

void Window::openSoftware(Size size, Uint32 flags, const std::string& cause) {
    // The window's own pixels, not a texture of an OpenGL renderer that SDL would make for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Throws each time it is called, so the code after the null checks below can rely on the
    // pointers.
    const auto failed = [&](const std::string& what) {
        throw DisplayFailure(what + ": " + SDL_GetError() +
                             (cause.empty() ? std::string() : "; before that: " + cause));
    };
    window_ = SDL_CreateWindow("VARSTAPUNTO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    if (window_ == nullptr) {
        failed("cannot open the window");
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        failed("cannot draw in the window");
    }
    drawing_ = Drawing::Software;
}

std::string Window::openGlRenderer() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Six letters are compared, so "opengl" and "opengles2" both pass. Other renderers have no
    // OpenGL context to ask for a name.
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    constexpr unsigned kRenderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString == nullptr ? nullptr : getString(kRenderer);
    return name == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(name));
}

// Textures go before their renderer and the renderer before its window. The cursor is shown again
// because fullscreen hides it.
Window::~Window() {
    freeTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_ShowCursor(SDL_ENABLE);
}

void Window::setTitle(const std::string& title) {
    if (title != title_) {
        SDL_SetWindowTitle(window_, title.c_str());
        title_ = title;
    }
}

void Window::setIcon(const IndexedImage& icon) {
    if (icon.pixels.empty()) {
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return;  // the window keeps the desktop's icon
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < icon.height; ++y) {
        // The pitch counts bytes and may be more than width * 4, so each row is found through it
        // and not by counting pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface->pixels) +
                                              y * surface->pitch);
        for (int x = 0; x < icon.width; ++x) {
            // The mask keeps the index within 16 colours (0x1F reads entry 15), and the top byte
            // makes the pixel opaque.
            row[x] = 0xFF000000u | kPalette[icon.pixels[y * icon.width + x] & 15];
        }
    }
    SDL_UnlockSurface(surface);
    // SDL makes its own copy of the icon, so the surface can be freed right after.
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

// Pointers and sizes are reset so that the next drawing makes the textures anew. last_ is kept,
// which lets showAgain fill them without the caller.
void Window::freeTextures() {
    if (scaled_ != nullptr) {
        SDL_DestroyTexture(scaled_);
        scaled_ = nullptr;
    }
    picture_.forget();
    helpBox_.freeTextures();
    if (panelTexture_ != nullptr) {
        SDL_DestroyTexture(panelTexture_);
        panelTexture_ = nullptr;
    }
    if (image_ != nullptr) {
        SDL_DestroyTexture(image_);
    }
    if (sharp_ != nullptr) {
        SDL_DestroyTexture(sharp_);
    }
    image_ = nullptr;
    sharp_ = nullptr;
    imageSize_ = {};
    sharpSize_ = {};
}

// Takes 60 Hz when the desktop names no rate, which gives 16666666 ns.
std::chrono::nanoseconds Window::refreshInterval() const {
    SDL_DisplayMode mode{};
    int rate = 60;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    return std::chrono::nanoseconds(1'000'000'000 / rate);
}

void Window::show(const IndexedImage& image) {
    // No comparison is needed here: picture_ finds the changed rows in drawScaled.
    if (drawing_ == Drawing::Software) {
        last_ = image;
        drawScaled(false);
        return;
    }
    // An unchanged image is not uploaded again, but it is still drawn, since the panel, the help
    // box or the window size may have changed.
    if (image.width != last_.width || image.height != last_.height ||
        image.pixels != last_.pixels || image_ == nullptr) {
        upload(image);
        last_ = image;
    }
    draw();
}

// Draws the last image again with no new one at hand, in software as a whole window. Before the
// first image it does nothing.
void Window::showAgain() {
    if (drawing_ == Drawing::Software) {
        if (!last_.pixels.empty()) {
            drawScaled(true);
        }
        return;
    }
    if (image_ == nullptr && !last_.pixels.empty()) {
        upload(last_);
    }
    if (image_ != nullptr) {
        draw();
    }
}

void Window::toggleFullscreen() {
    // SDL's desktop fullscreen flag includes the bit of plain fullscreen, so either kind counts as
    // full.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void Window::upload(const IndexedImage& image) {
    const Size size{image.width, image.height};
    // The texture is reused while the image size stays the same; a change of video mode with
    // another size makes a new one.
    if (image_ == nullptr || size != imageSize_) {
        if (image_ != nullptr) {
            SDL_DestroyTexture(image_);
        }
        image_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   size.width, size.height);
        if (image_ == nullptr) {
            fail("cannot make the picture");
        }
        SDL_SetTextureScaleMode(image_, SDL_ScaleModeNearest);
        imageSize_ = size;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(image_, nullptr, &pixels, &pitch) != 0) {
        fail("cannot fill the picture");
    }
    // Locked pixels are for writing only and need not hold the old picture, so every pixel is
    // written. Image rows lie close together, while texture rows are a pitch apart.
    for (int y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* colours = image.pixels.data() + y * size.width;
        for (int x = 0; x < size.width; ++x) {
            row[x] = 0xFF000000u | kPalette[colours[x] & 15];
        }
    }
    SDL_UnlockTexture(image_);
}

// Null hides the panel but keeps panel_ and its texture, so the same panel can come back without
// another upload. A panel with other contents is only marked here; drawPanel uploads it.
void Window::setPanel(const IndexedImage* panel) {
    const bool shown = panel != nullptr;
    // Another layout: the picture moves, and the window is drawn whole.
    helpChanged_ = helpChanged_ || shown != panelShown_;
    panelShown_ = shown;
    if (panel != nullptr && *panel != panel_) {
        panel_ = *panel;
        panelChanged_ = true;
    }
}

Rect Window::picturePlace(Size output) const {
    return panelShown_ ? desktop::layoutWithPanel(output).picture : fitPicture(output);
}

void Window::drawPanel(Size output) {
    if (!panelShown_ || panel_.pixels.empty()) {
        return;
    }
    if (panelTexture_ == nullptr) {
        panelTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, panel_.width, panel_.height);
        if (panelTexture_ == nullptr) {
            return;  // the picture goes on without its panel
        }
        SDL_SetTextureScaleMode(panelTexture_, SDL_ScaleModeNearest);
        // A new texture has no defined contents, so it must be filled even if the panel itself is
        // unchanged.
        panelChanged_ = true;
    }
    if (panelChanged_) {
        std::vector<Uint32> pixels(panel_.pixels.size());
        std::transform(panel_.pixels.begin(), panel_.pixels.end(), pixels.begin(),
                       [](std::uint8_t colour) { return 0xFF000000u | kPalette[colour & 15]; });
        // The row length is given in bytes: a panel 200 pixels wide has rows of 800.
        SDL_UpdateTexture(panelTexture_, nullptr, pixels.data(),
                          panel_.width * static_cast<int>(sizeof(Uint32)));
        panelChanged_ = false;
    }
    const Rect place = desktop::layoutWithPanel(output).panel;
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, panelTexture_, nullptr, &target);
}

void Window::draw() {
    Size output{};
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const Rect place = picturePlace(output);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_Texture* source = image_;

    // Whole-factor nearest scaling first, then one smooth step to the exact size.
    const Size sharp = sharpScaleSize(imageSize_, {place.width, place.height});
    // Skipped when the whole-factor size equals the image's own, as the extra step would change
    // nothing.
    if (targetsSupported_ && sharp != imageSize_) {
        // A texture that could not be made is tried again at the next drawing. Until then source
        // stays image_, and the picture is scaled in one nearest step.
        if (sharp_ == nullptr || sharp != sharpSize_) {
            if (sharp_ != nullptr) {
                SDL_DestroyTexture(sharp_);
            }
            sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, sharp.width, sharp.height);
            if (sharp_ != nullptr) {
                SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
            }
            sharpSize_ = sharp;
        }
        if (sharp_ != nullptr && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
            SDL_RenderCopy(renderer_, image_, nullptr, nullptr);
            // Drawing must go back to the window here, or the clear and the copies below would
            // land in sharp_.
            SDL_SetRenderTarget(renderer_, nullptr);
            source = sharp_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing first leaves black borders wherever the picture does not reach.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &target);
    drawPanel(output);
    helpBox_.draw(renderer_, place);
    SDL_RenderPresent(renderer_);
}

// Draws the last image in software. `whole` asks for the full window; it is also forced when the
// place has changed, there is no texture yet, or the panel or help box needs a new layout.
void Window::drawScaled(bool whole) {
    Size output{};
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const Rect place = picturePlace(output);
    // No room for a picture. Returning before helpChanged_ is cleared keeps that request for the
    // next drawing.
    if (place.width <= 0 || place.height <= 0) {
        return;
    }
    whole = whole || place != scaledPlace_ || scaled_ == nullptr || helpChanged_;
    helpChanged_ = false;
    if (whole) {
        // The full copy below needs every row of the texture, so picture_ must not leave out rows
        // it takes for unchanged.
        picture_.forget();
    }
    const ScaledPicture::Rows rows = picture_.update(last_, {place.width, place.height});
    // Only the size matters here: a picture that has merely moved keeps its texture.
    if (scaled_ == nullptr || place.width != scaledPlace_.width ||
        place.height != scaledPlace_.height) {
        if (scaled_ != nullptr) {
            SDL_DestroyTexture(scaled_);
        }
        scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, place.width, place.height);
        if (scaled_ == nullptr) {
            fail("cannot make the picture");
        }
    }
    scaledPlace_ = place;
    // `end` is one past the last row: rows 10 to 30 give a band at y 10 that is 20 high. With no
    // changed rows the height is 0 and nothing is scaled.
    const SDL_Rect band{0, rows.first, place.width, rows.end - rows.first};
    if (band.h > 0) {
        // Scaled straight into the texture's own pixels: no copy of the picture of ours.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(scaled_, &band, &pixels, &pitch) != 0) {
            fail("cannot fill the picture");
        }
        // The locked pixels start at the band's first row, not the texture's. The pitch is turned
        // from bytes into pixels, so 4096 becomes 1024.
        picture_.scaleInto(rows, static_cast<std::uint32_t*>(pixels),
                           pitch / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(scaled_);
    }
    // Only the rows that changed go onto the window; the rest of it still shows the last picture.
    if (whole) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect target{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer_, scaled_, nullptr, &target);
    } else if (band.h > 0) {
        // The band keeps its size and only moves by the picture's place: with place.y at 40, row
        // 10 lands at 50.
        const SDL_Rect target{place.x, place.y + band.y, band.w, band.h};
        SDL_RenderCopy(renderer_, scaled_, &band, &target);
    }
    // Drawn even when no row changed, because a copied band may have covered part of them.
    drawPanel(output);
    helpBox_.draw(renderer_, place);
    SDL_RenderPresent(renderer_);
}

}  // namespace platform::sdl
