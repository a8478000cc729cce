#!/usr/bin/env python3
"""Whether the .exe's icon file holds the desktop's icons, and the .exe each of its images.

usage: icons_in_exe.py ICON EXE DRAWN
ICON is the .ico file, EXE the program, DRAWN the folder of the desktop's icons
(SIZExSIZE/apps/varstapunto.png). The icon file must hold 16, 32, 48 and 256 pixel images,
each pixel the colour of the desktop icon's, and the .exe every image as it is in the file.
Exit status 0 when all holds, 1 with the reason otherwise.
"""
import struct
import sys

sys.dont_write_bytecode = True  # nothing written beside the tools
from picture_as_seen import pixels  # noqa: E402


def palette(path):
    """The colours of an indexed-colour PNG file, as bytes R, G, B for each."""
    with open(path, "rb") as f:
        png = f.read()
    at = png.index(b"PLTE")
    (length,) = struct.unpack(">I", png[at - 4:at])
    return png[at + 4:at + 4 + length]


def check(icon, program, drawn):
    """The reason the icons are wrong, or None."""
    reserved, kind, count = struct.unpack("<HHH", icon[:6])
    sizes = []
    for i in range(count):
        entry = icon[6 + 16 * i:22 + 16 * i]
        width, _, _, _, _, _, length, at = struct.unpack("<BBBBHHII", entry)
        size = width or 256
        sizes.append(size)
        image = icon[at:at + length]
        if image not in program:
            return f"the .exe holds no {size} px icon"
        path = f"{drawn}/{size}x{size}/apps/varstapunto.png"
        colours_of, (_, _, rows) = palette(path), pixels(path)
        colours = image[40:40 + size * size * 4]
        for y in range(size):
            for x in range(size):
                at_pixel = 4 * ((size - 1 - y) * size + x)
                blue, green, red, alpha = colours[at_pixel:at_pixel + 4]
                n = rows[y][x]
                if (red, green, blue, alpha) != (*colours_of[3 * n:3 * n + 3], 255):
                    return f"the {size} px icon's pixel {x}, {y} is not the desktop icon's"
    if (reserved, kind, sizes) != (0, 1, [16, 32, 48, 256]):
        return f"the icon file holds {sizes}, not 16, 32, 48 and 256 px"
    return None


def main():
    if len(sys.argv) != 4 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if sys.argv[1:2] in (["-h"], ["--help"]) else 2
    with open(sys.argv[1], "rb") as f:
        icon = f.read()
    with open(sys.argv[2], "rb") as f:
        program = f.read()
    reason = check(icon, program, sys.argv[3])
    if reason:
        print(f"windows: {reason}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
