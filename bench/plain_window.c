/* A plain Xlib window, lit white: what a window costs at the least, for bench/desktop.sh to
 * start beside the game (measured by bench/first_light.c). Stays until killed.
 *   plain_window [WIDTH HEIGHT]  (default 960x720) */
#include <X11/Xlib.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const unsigned width = argc > 2 ? (unsigned)atoi(argv[1]) : 960;
    const unsigned height = argc > 2 ? (unsigned)atoi(argv[2]) : 720;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, "plain");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != Expose);
    GC gc = DefaultGC(display, screen);
    XSetForeground(display, gc, WhitePixel(display, screen));
    XFillRectangle(display, window, gc, 0, 0, width, height);
    XSync(display, False);
    pause();
    return 0;
}
