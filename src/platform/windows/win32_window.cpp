/*
 * Owns one Win32 window, turns its messages into calls of the events given, and draws the game's
 * picture scaled, with an optional panel under it and a help box over it. procedure finds the
 * object behind a window handle, and handle sorts the messages. The last picture, panel and help
 * lines are kept as copies, so paint can draw them again when Windows asks. show and setPanel
 * paint at once, while setHelp only marks the window for the next WM_PAINT.
 */
#include "platform/windows/win32_window.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/desktop/guide_panel.h"
#include "platform/screen_fit.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {
namespace {

constexpr wchar_t kClassName[] = L"VARSTAPUNTO";
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;

// A DIB header for 8-bit colour numbers with the 16-colour palette, rows top down.
struct PaletteInfo {
    // BITMAPINFO itself declares a single colour; here all sixteen follow the header directly,
    // where GDI looks for them, so this can be passed in its place.
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
};

PaletteInfo paletteInfo(int width, int height) {
    PaletteInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // Negative means that the first row in memory is the top one.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    // Left at zero, it would mean 256 colours after the header at 8 bits.
    info.header.biClrUsed = 16;
    for (int i = 0; i < 16; ++i) {
        // RGBQUAD starts with blue, while kPalette's numbers have red on top: 0xAA5500 gives blue
        // 0x00, green 0x55, red 0xAA.
        info.colours[i] = RGBQUAD{static_cast<BYTE>(kPalette[i] & 0xFF),
                                  static_cast<BYTE>((kPalette[i] >> 8) & 0xFF),
                                  static_cast<BYTE>((kPalette[i] >> 16) & 0xFF), 0};
    }
    return info;
}

// An image of colour numbers stretched onto `place`.
void drawImage(HDC dc, const IndexedImage& image, const Rect& place) {
    // GDI takes each row of a DIB to start on a 4-byte boundary, while the pixels here are packed,
    // so the width must be a multiple of 4: 320 fits, 322 would be read as 324 bytes a row.
    const PaletteInfo info = paletteInfo(image.width, image.height);
    ::StretchDIBits(dc, place.x, place.y, place.width, place.height, 0, 0, image.width,
                    image.height, image.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&info),
                    DIB_RGB_COLORS, SRCCOPY);
}

// The drawn icon as a Windows icon (32-bit colour, every pixel opaque).
HICON iconOf(const IndexedImage& image) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.width;
    header.bV5Height = -image.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                        DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (colour == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // The bitmap has room for width times height pixels, so the image must not hold more. The mask
    // by 15 keeps the number inside the palette.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        pixels[i] = 0xFF000000u | kPalette[image.pixels[i] & 15];
    }
    HBITMAP mask = ::CreateBitmap(image.width, image.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    // Windows copies both bitmaps into the icon, so they are deleted here; the icon is the
    // caller's to destroy.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return icon;
}

}  // namespace

Win32Window::Win32Window(Events events, const IndexedImage& icon) : events_(std::move(events)) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (icon.width > 0) {
        icon_ = iconOf(icon);
    }
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.hIcon = icon_;
    type.hIconSm = icon_;
    type.hbrBackground = nullptr;  // every pixel is painted
    type.lpszClassName = kClassName;
    ::RegisterClassExW(&type);  // a second window finds the class there already

    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const Size size = startingWindowSize({area.right - area.left, area.bottom - area.top});
    // The size wanted is that of the client area. The rectangle grows to take in the frame, its
    // left and top going below zero, so the outer size is a difference: left -8 and right 648 make
    // 656.
    RECT frame{0, 0, size.width, size.height};
    ::AdjustWindowRect(&frame, kWindowedStyle, FALSE);
    window_ = ::CreateWindowExW(0, kClassName, L"VARSTAPUNTO", kWindowedStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw WindowFailure{"no desktop to open the window on"};
    }
}

// The window goes before the icon it shows. DestroyWindow sends its last messages during the call,
// while the members are still there for them.
Win32Window::~Win32Window() {
    ::DestroyWindow(window_);
    if (icon_ != nullptr) {
        ::DestroyIcon(icon_);
    }
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        // The window's own pointers come as integers: Win32 has no other way.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(l);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): kept as an integer by the window
    auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages come before WM_NCCREATE and before CreateWindowExW has returned the handle. handle
    // works on window_, so these get the default treatment; WM_NCCREATE needs it too, or the
    // window would not be created.
    if (self == nullptr || self->window_ == nullptr) {
        return ::DefWindowProcW(window, message, w, l);
    }
    return self->handle(message, w, l);
}

LRESULT Win32Window::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CLOSE:
            events_.closeAsked();  // the game ends in order, then the window goes
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (w == VK_SNAPSHOT) {
                return 0;  // taken when it goes up: Windows often gives no key down for it
            }
            // Bit 24 marks an extended key, such as the right Ctrl; bit 30 is set when the key was
            // down already, thus a repeat.
            events_.keyDown(static_cast<unsigned>(w), (l & (1 << 24)) != 0, (l & (1 << 30)) != 0);
            if (message == WM_SYSKEYDOWN && w != VK_F4) {
                return 0;  // Alt and F10 are the game's, not the menu's (Alt+F4 closes)
            }
            break;
        case WM_KEYUP:
            if (w == VK_SNAPSHOT) {
                events_.keyDown(VK_SNAPSHOT, false, false);
            }
            break;
        case WM_CHAR:
            events_.typed(static_cast<wchar_t>(w));
            return 0;
        case WM_SYSCHAR:
            return 0;  // an Alt letter is a key of its own, and no beep
        case WM_DEVICECHANGE:
            if (events_.devicesChanged) {
                events_.devicesChanged();
            }
            break;
        case WM_ERASEBKGND:
            // Says the background is done: clearing it before paint draws over it would flicker.
            return 1;
        case WM_SIZE:
            if (events_.minimisedChanged) {
                events_.minimisedChanged(w == SIZE_MINIMIZED);
            }
            ::InvalidateRect(window_, nullptr, FALSE);
            break;
        case WM_PAINT: {
            PAINTSTRUCT painting{};
            // BeginPaint also marks the area as drawn; without it Windows would send WM_PAINT
            // again and again.
            HDC dc = ::BeginPaint(window_, &painting);
            paint(dc);
            ::EndPaint(window_, &painting);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, w, l);
}

void Win32Window::paint(HDC dc) {
    RECT client{};
    ::GetClientRect(window_, &client);
    const Size output{client.right, client.bottom};
    const bool withPanel = !panel_.pixels.empty();
    const desktop::PanelLayout layout =
        withPanel ? desktop::layoutWithPanel(output) : desktop::PanelLayout{fitPicture(output), {}};
    const Rect& place = layout.picture;
    // The picture and the panel under it (of no height when none shows) as one block.
    const int blockBottom =
        withPanel ? layout.panel.y + layout.panel.height : place.y + place.height;
    // Black around them: the four bands beside the block.
    const HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // In a client area of 1000 by 700 with a block of 800 by 600 at (100, 50), the bands are rows
    // 0 to 50 and 650 to 700 in full width, and columns 0 to 100 and 900 to 1000 between them.
    // Bands of no size are passed over.
    const RECT bands[] = {
        {0, 0, client.right, place.y},
        {0, blockBottom, client.right, client.bottom},
        {0, place.y, place.x, blockBottom},
        {place.x + place.width, place.y, client.right, blockBottom},
    };
    for (const RECT& band : bands) {
        if (band.right > band.left && band.bottom > band.top) {
            ::FillRect(dc, &band, black);
        }
    }
    // Until a picture is shown the block is black too, with neither panel nor help.
    if (picture_.width == 0) {
        const RECT all{place.x, place.y, place.x + place.width, blockBottom};
        ::FillRect(dc, &all, black);
        return;
    }
    ::SetStretchBltMode(dc, COLORONCOLOR);  // nearest neighbour: sharp pixels
    drawImage(dc, picture_, place);
    if (withPanel) {
        drawImage(dc, panel_, layout.panel);
    }
    if (!help_.empty()) {
        paintHelp(dc, {place.x, place.y, place.x + place.width, place.y + place.height});
    }
}

void Win32Window::paintHelp(HDC dc, const RECT& picture) const {
    // White on the game's dark blue, a fixed-pitch font a line of about sixty characters wide,
    // between the game's rows 1 to 3 (a lift's result) and the play screen's status from row
    // 18 on (of 25), both left in view; lines that do not fit are cut off.
    const int pictureHeight = static_cast<int>(picture.bottom - picture.top);
    const int height = std::max(12, pictureHeight / 30);
    const HFONT font = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    std::wstring text;
    for (const std::string& line : help_) {
        text += widen(line) + L"\n";
    }
    const int margin = height / 2;
    // With a height of 600 and the picture's top at 0, the box may reach from 72 + 10 = 82 down to
    // 408 - 10 = 398.
    RECT box{picture.left + margin, picture.top + pictureHeight * 3 / 25 + margin,
             picture.right - margin, picture.top + pictureHeight * 17 / 25 - margin};
    RECT inner{box.left + margin, box.top + margin, box.right - margin, box.bottom - margin};
    // DT_CALCRECT draws nothing and only fits the rectangle to the wrapped text. In the same
    // example, text 100 high from 92 ends at 192, so the box shrinks to 202; text 400 high would
    // need 502 and the box stays at 398.
    RECT needed = inner;
    ::DrawTextW(dc, text.c_str(), -1, &needed, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    box.bottom = std::min(box.bottom, needed.bottom + margin);
    const HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 0xAA));
    ::FillRect(dc, &box, blue);
    ::DeleteObject(blue);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    // The text may run into half the bottom margin, to 197 for the box ending at 202, before
    // DrawTextW clips it.
    inner.bottom = box.bottom - margin / 2;
    ::DrawTextW(dc, text.c_str(), -1, &inner, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

void Win32Window::setTitle(const std::string& title) {
    if (title != title_) {
        title_ = title;
        ::SetWindowTextW(window_, widen(title).c_str());
    }
}

void Win32Window::setHelp(std::vector<std::string> lines) {
    if (lines != help_) {
        help_ = std::move(lines);
        ::InvalidateRect(window_, nullptr, FALSE);
    }
}

void Win32Window::setPanel(const IndexedImage* panel) {
    // Null asks for no panel, which is kept as an image without pixels. An unchanged panel costs
    // no repaint.
    if (panel == nullptr ? panel_.pixels.empty() : *panel == panel_) {
        return;
    }
    panel_ = panel != nullptr ? *panel : IndexedImage{};
    if (shown_) {
        HDC dc = ::GetDC(window_);
        paint(dc);
        ::ReleaseDC(window_, dc);
    }
}

void Win32Window::show(const IndexedImage& picture) {
    picture_ = picture;
    if (!shown_) {
        shown_ = true;
        ::ShowWindow(window_, SW_SHOWNORMAL);
        ::SetForegroundWindow(window_);
    }
    HDC dc = ::GetDC(window_);
    // Drawn straight to the window, so the picture is seen even if no messages are pumped for a
    // while.
    paint(dc);
    ::ReleaseDC(window_, dc);
}

void Win32Window::hide() {
    ::ShowWindow(window_, SW_HIDE);
    // Lets the next show bring the window up again.
    shown_ = false;
}

void Win32Window::toggleFullscreen() {
    // In both directions a SetWindowPos with SWP_FRAMECHANGED follows the new style, without which
    // Windows would keep the old frame. WS_VISIBLE is in both because the whole style is replaced.
    if (!fullscreen_) {
        // Saved before the style and size change, for the way back. GetWindowPlacement needs the
        // length set first.
        placement_.length = sizeof placement_;
        ::GetWindowPlacement(window_, &placement_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        ::SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        // The whole monitor with the task bar, in desktop coordinates: a second one may run from
        // 1920 to 3840, which makes the width 1920.
        const RECT& all = monitor.rcMonitor;
        ::SetWindowPos(window_, HWND_TOP, all.left, all.top, all.right - all.left,
                       all.bottom - all.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        ::SetWindowLongPtrW(window_, GWL_STYLE, kWindowedStyle | WS_VISIBLE);
        ::SetWindowPlacement(window_, &placement_);
        ::SetWindowPos(
            window_, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullscreen_ = !fullscreen_;
    ::InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace platform::windows
