#!/usr/bin/env python3
"""Whether a screenshot as seen (each screen pixel a whole block) shows a golden picture.

usage: picture_as_seen.py SHOT GOLDEN
Both are 8-bit indexed-colour PNG files; exit status 0 when every block of SHOT is the colour
of its pixel in GOLDEN, 1 (with the reason) otherwise.
"""
import struct
import sys
import zlib


def pixels(path):
    """Width, height and rows of colour numbers of an 8-bit indexed-colour PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour = header[:4]
    if depth != 8 or colour != 3:
        raise ValueError(f"{path}: not 8-bit indexed colour")
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            left = row[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[x] = (row[x] + guess) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def main():
    shot_width, shot_height, shot = pixels(sys.argv[1])
    width, height, golden = pixels(sys.argv[2])
    if shot_width % width or shot_height % height:
        print(f"{shot_width} x {shot_height} is no whole multiple of {width} x {height}")
        return 1
    block_width, block_height = shot_width // width, shot_height // height
    for y in range(shot_height):
        for x in range(shot_width):
            if shot[y][x] != golden[y // block_height][x // block_width]:
                print(f"the pixel at {x}, {y} is not that of {x // block_width}, "
                      f"{y // block_height} in the golden")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
