/* Starts a program and measures, the same way for any program that opens a window, the time
 * from its start to the first picture on its window that is not all black (seen with the X
 * Damage extension, then read back), and its memory then.
 *   first_light SETTLE_MS PROGRAM [ARGUMENT...]
 * Prints "MILLISECONDS RSS_KB": the time to the first lit picture, and the program's resident
 * memory SETTLE_MS after it (its own process; 0 when it ended). Then ends the program
 * (SIGTERM). The program's output goes to this one's standard error. Exits 1 when no lit picture
 * comes within 30 s or the program ends first. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;  // a window gone before it was read: the next picture decides
    return 0;
}

/* Whether any pixel of the window is other than black. */
static int lit(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return 0;
    }
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                              (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (image == NULL) {
        return 0;
    }
    int found = 0;
    for (int y = 0; y < image->height && !found; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (XGetPixel(image, x, y) != 0) {
                found = 1;
                break;
            }
        }
    }
    XDestroyImage(image);
    return found;
}

static long resident_kb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    if (status == NULL) {
        return 0;
    }
    char line[256];
    long kb = 0;
    while (fgets(line, sizeof line, status) != NULL) {
        if (sscanf(line, "VmRSS: %ld kB", &kb) == 1) {
            break;
        }
    }
    fclose(status);
    return kb;
}

static void end(pid_t child) {
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_light SETTLE_MS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const int settle_ms = atoi(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "first_light: no X display\n");
        return 1;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "first_light: the X server has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    // Every window made on the root: a program's windows are its children without a manager.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0) {
        perror("first_light: fork");
        return 1;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[2], argv + 2);
        fprintf(stderr, "first_light: %s: %s\n", argv[2], strerror(errno));
        _exit(127);
    }

    double seen = -1;
    while (seen < 0) {
        if (!XPending(display)) {
            struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
            if (poll(&connection, 1, 100) < 0 && errno != EINTR) {
                perror("first_light: poll");
                end(child);
                return 1;
            }
            if (waitpid(child, NULL, WNOHANG) == child) {
                fprintf(stderr, "first_light: %s ended before a lit picture\n", argv[2]);
                return 1;
            }
            if (now_ms() - start > 30000) {
                fprintf(stderr, "first_light: no lit picture from %s in 30 s\n", argv[2]);
                end(child);
                return 1;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double arrived = now_ms();
        if (event.type == CreateNotify) {
            // Made before it is mapped, so before anything can be drawn on it.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
            XDamageSubtract(display, damage->damage, None, None);
            if (lit(display, damage->drawable)) {
                seen = arrived;
            }
        }
    }
    const struct timespec settle = {settle_ms / 1000, (long)(settle_ms % 1000) * 1000000L};
    nanosleep(&settle, NULL);
    printf("%.1f %ld\n", seen - start, resident_kb(child));
    fflush(stdout);
    end(child);
    return 0;
}
