#!/usr/bin/env python3
"""Whether an X window shows a golden picture, as the player sees it.

usage: x_window_shows.py [--strip] [--rows] WINDOW GOLDEN
WINDOW is an X window id (the window's picture fills the largest 4:3 rectangle in its middle,
or with --strip the top of the largest block of it and the guide's 640 x 128 strip under it);
GOLDEN an 8-bit indexed-colour PNG file of the screen. Exit status 0 when the middle of every
block of a screen pixel in the window has that pixel's colour, 1 (with the first one that has
not) otherwise; with --rows, the rows of 8 x 8 cells (from 1) that hold a pixel in another
colour, one a line. Reads the window through Xlib (DISPLAY).
"""
import ctypes
import ctypes.util
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_as_seen import pixels  # noqa: E402


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_byte * 256)]


def palette(path):
    data = open(path, "rb").read()
    at = data.index(b"PLTE")
    (length,) = struct.unpack(">I", data[at - 4:at])
    body = data[at + 4:at + 4 + length]
    return [(body[i] << 16) | (body[i + 1] << 8) | body[i + 2] for i in range(0, length, 3)]


def fit(width, height):
    """The largest 4:3 rectangle, as the window places the picture."""
    fit_width, fit_height = width, (width * 3 + 2) // 4
    if fit_height > height:
        fit_height = height
        fit_width = min((fit_height * 4 + 1) // 3, width)
    return (width - fit_width) // 2, (height - fit_height) // 2, fit_width, fit_height


def fit_above_strip(width, height):
    """The picture's place above the guide's strip, as the window lays the two out."""
    ratio = 0.75 + 128 / 640
    block_width = width
    if block_width * ratio > height:
        block_width = int(height / ratio)
    picture_height = (block_width * 3 + 2) // 4
    strip_height = block_width * 128 // 640
    return ((width - block_width) // 2, (height - picture_height - strip_height) // 2,
            block_width, picture_height)


def main():
    arguments = sys.argv[1:]
    strip = "--strip" in arguments
    cell_rows = "--rows" in arguments
    arguments = [argument for argument in arguments if argument not in ("--strip", "--rows")]
    window, golden_path = int(arguments[0], 0), arguments[1]
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(WindowAttributes)]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("no X display")
        return 1
    attributes = WindowAttributes()
    xlib.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    image = xlib.XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                           all_planes, z_pixmap)
    if not image:
        print("the window cannot be read")
        return 1
    # The XImage's own fields: its data, bytes per line and bits per pixel (32 for a
    # 24-bit screen, little-endian as the server here keeps it).
    data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
    line, bits = ctypes.cast(image + 44, ctypes.POINTER(ctypes.c_int))[0:2]
    if bits != 32:
        print(f"a screen of {bits} bits a pixel")
        return 1
    rows = ctypes.string_at(data, line * attributes.height)

    def get_pixel(x, y):
        return struct.unpack_from("<I", rows, y * line + 4 * x)[0]

    width, height, golden = pixels(golden_path)
    colours = palette(golden_path)
    place = fit_above_strip if strip else fit
    left, top, fit_width, fit_height = place(attributes.width, attributes.height)
    differing_rows = set()
    for y in range(height):
        for x in range(width):
            window_x = left + (2 * x + 1) * fit_width // (2 * width)
            window_y = top + (2 * y + 1) * fit_height // (2 * height)
            seen = get_pixel(window_x, window_y) & 0xFFFFFF
            if seen == colours[golden[y][x]]:
                continue
            if not cell_rows:
                print(f"the window shows #{seen:06X} at {window_x}, {window_y}, not the "
                      f"golden's #{colours[golden[y][x]]:06X} of {x}, {y}")
                return 1
            differing_rows.add(y // 8 + 1)
    for row in sorted(differing_rows):
        print(row)
    return 1 if differing_rows else 0


if __name__ == "__main__":
    sys.exit(main())
