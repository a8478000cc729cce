#!/usr/bin/env python3
"""Compares indexed-colour PNG pictures by their colours, for the suites' window checks.

  png_pixels.py same SHOT GOLDEN   exit 0 when SHOT, a screenshot as the player saw it (each
                                   screen pixel a block), shows GOLDEN's colours pixel for pixel
"""
import struct
import sys
import zlib


def decode(path):
    """The picture as (width, height, rows of (r, g, b)); 8-bit indexed colour only."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, chunks, palette = 8, b"", []
    width = height = depth = kind = 0
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if name == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
        elif name == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif name == b"IDAT":
            chunks += body
    if depth != 8 or kind != 3:
        raise ValueError(f"{path}: not 8-bit indexed colour")
    raw, rows, previous = zlib.decompress(chunks), [], bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            left = line[x - 1] if x else 0
            up = previous[x]
            corner = previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                           (abs(p - corner), 2, corner))
                line[x] = (line[x] + near[2]) & 255
        rows.append([palette[i] for i in line])
        previous = line
    return width, height, rows


def main():
    if len(sys.argv) != 4 or sys.argv[1] != "same":
        print(__doc__, file=sys.stderr)
        return 2
    shot_width, shot_height, shot = decode(sys.argv[2])
    width, height, golden = decode(sys.argv[3])
    block_x, block_y = shot_width // width, shot_height // height
    for y in range(height):
        for x in range(width):
            if shot[y * block_y][x * block_x] != golden[y][x]:
                print(f"differs first at ({x}, {y})", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
