// The window's X errors on a virtual X server: an event sent to a window that is gone, as
// SDL's wakeup of a wait can be at the window's end, lets the program go on; any other X error
// still ends it as before.

#include "platform/sdl/x11_errors.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "processes.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

class X11Errors : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_test::onPath("Xvfb") && desktop_test::onPath("xdotool"));
        display_.emplace();
        ::setenv("DISPLAY", display_->name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        platform::sdl::letLateWakeupsPass();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        second_ = XOpenDisplay(display_->name().c_str());
        ASSERT_NE(second_, nullptr);
    }
    void TearDown() override {
        if (second_ != nullptr) {
            XCloseDisplay(second_);
        }
        SDL_Quit();
    }

    // A window made and destroyed on the second connection: its id names nothing now.
    Window goneWindow() const {
        const Window window =
            XCreateSimpleWindow(second_, DefaultRootWindow(second_), 0, 0, 8, 8, 0, 0, 0);
        XDestroyWindow(second_, window);
        XSync(second_, False);
        return window;
    }

    std::optional<desktop_test::VirtualDisplay> display_;
    Display* second_ = nullptr;
};

TEST_F(X11Errors, AnEventSentToAWindowThatIsGoneLetsTheProgramGoOn) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 8;
    // The error comes back at the next round trip: while SDL's video runs, and once SDL has
    // ended and put back the handler it found, as when it closes its second connection.
    XSendEvent(second_, goneWindow(), False, NoEventMask, &event);
    XSync(second_, False);
    XSendEvent(second_, goneWindow(), False, NoEventMask, &event);
    SDL_Quit();
    XSync(second_, False);
    SUCCEED();  // without the handler, the end of the program
}

TEST_F(X11Errors, AnyOtherErrorStillEndsTheProgram) {
    const Window gone = goneWindow();
    const std::string name = display_->name();
    EXPECT_EXIT(
        {
            Display* connection = XOpenDisplay(name.c_str());
            XMapWindow(connection, gone);
            XSync(connection, False);
        },
        testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
