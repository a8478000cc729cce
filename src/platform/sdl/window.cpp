#include "platform/sdl/window.h"

#include <cstring>

namespace platform::sdl {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw DisplayFailure(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(bool fullscreen) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const Size size = startingWindowSize({usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Made for OpenGL from the start when the renderer will use it (SDL's first choice), so
    // that SDL need not make the window a second time for the renderer.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
    for (const Uint32 graphics : {software ? 0u : Uint32{SDL_WINDOW_OPENGL}, 0u}) {
        window_ = SDL_CreateWindow("VARSTAPUNTO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height, flags | graphics);
        if (window_ == nullptr) {
            fail("cannot open the window");
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ != nullptr) {
            break;
        }
        SDL_DestroyWindow(window_);  // and once more without OpenGL
        window_ = nullptr;
    }
    if (renderer_ == nullptr) {
        fail("cannot draw in the window");
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    targetsSupported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (fullscreen) {
        SDL_ShowCursor(SDL_DISABLE);
    }
    SDL_StartTextInput();
}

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

void Window::freeTextures() {
    helpBox_.freeTextures();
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

std::chrono::nanoseconds Window::refreshInterval() const {
    SDL_DisplayMode mode{};
    int rate = 60;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    return std::chrono::nanoseconds(1'000'000'000 / rate);
}

void Window::show(const IndexedImage& image) {
    if (image.width != last_.width || image.height != last_.height ||
        image.pixels != last_.pixels || image_ == nullptr) {
        upload(image);
        last_ = image;
    }
    draw();
}

void Window::showAgain() {
    if (image_ == nullptr && !last_.pixels.empty()) {
        upload(last_);
    }
    if (image_ != nullptr) {
        draw();
    }
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void Window::upload(const IndexedImage& image) {
    const Size size{image.width, image.height};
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
    for (int y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* colours = image.pixels.data() + y * size.width;
        for (int x = 0; x < size.width; ++x) {
            row[x] = 0xFF000000u | kPalette[colours[x] & 15];
        }
    }
    SDL_UnlockTexture(image_);
}

void Window::draw() {
    Size output{};
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const Rect place = fitPicture(output);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_Texture* source = image_;

    // Whole-factor nearest scaling first, then one smooth step to the exact size.
    const Size sharp = sharpScaleSize(imageSize_, {place.width, place.height});
    if (targetsSupported_ && sharp != imageSize_) {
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
            SDL_SetRenderTarget(renderer_, nullptr);
            source = sharp_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &target);
    helpBox_.draw(renderer_, place);
    SDL_RenderPresent(renderer_);
}

}  // namespace platform::sdl
