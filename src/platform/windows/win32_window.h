#pragma once

// The game's window on Windows: the rendered screen at the monitor's 4:3, sharp
// (nearest-neighbour StretchDIBits), centred with black around it (with the guide's panel under
// it when one is given), resizable, and full screen without borders on the monitor on
// request; the help box over it on request. Its messages
// come back as events.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_image.h"

namespace platform::windows {

// No window can be had (no desktop session to open it on).
struct WindowFailure {
    std::string message;
};

class Win32Window {
  public:
    struct Events {
        // A key went down (virtual key, lParam's extended-key bit, held down since before).
        std::function<void(unsigned key, bool extended, bool repeat)> keyDown;
        // A character was typed (one UTF-16 unit).
        std::function<void(wchar_t unit)> typed;
        // The player asked to close the window.
        std::function<void()> closeAsked;
        // The window was minimised (true) or shown again (false).
        std::function<void(bool minimised)> minimisedChanged;
        // Windows says its devices changed (a controller plugged in or out, say).
        std::function<void()> devicesChanged;
    };

    // Hidden until the first picture; `icon` (a square) becomes its icon. Throws
    // WindowFailure.
    Win32Window(Events events, const IndexedImage& icon);
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;
    ~Win32Window();

    // Shows the picture (and the window, the first time).
    void show(const IndexedImage& picture);
    void hide();
    void toggleFullscreen();
    // The title bar's text (UTF-8).
    void setTitle(const std::string& title);
    // The help box's lines (UTF-8), drawn over the top of the picture by the window itself
    // (never in a screenshot); none hides it.
    void setHelp(std::vector<std::string> lines);
    // The guide's panel under the picture (colour numbers, drawn as wide as the picture);
    // null: none, and the picture alone fills the window's middle.
    void setPanel(const IndexedImage* panel);
    bool fullscreen() const { return fullscreen_; }

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint(HDC dc);
    void paintHelp(HDC dc, const RECT& picture) const;

    Events events_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    IndexedImage picture_;
    IndexedImage panel_;
    std::vector<std::string> help_;
    std::string title_;
    bool shown_ = false;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_{};
};

}  // namespace platform::windows
