#!/usr/bin/env python3
"""Draws the greybox language flags (assets/Flags/flag_<language>.png) and the menu star
(assets/ui/star.png): flat shapes, enough to tell the languages apart at a glance."""
import math
import struct
import zlib
from pathlib import Path

W, H = 96, 64
ROOT = Path(__file__).resolve().parent.parent / "assets"


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def hexc(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def bands(colors, vertical):
    cs = [hexc(c) for c in colors]
    return lambda x, y: cs[min(len(cs) - 1, (x if vertical else y) * len(cs) // (W if vertical else H))]


def cross(bg, fg, edge=None):
    b, f = hexc(bg), hexc(fg)
    e = hexc(edge) if edge else None
    def px(x, y):
        dx, dy = abs(x - W / 2 + 0.5), abs(y - H / 2 + 0.5)
        if min(dx, dy) < 5:
            return f
        if e and min(dx, dy) < 9:
            return e
        return b
    return px


def greek(x, y):
    blue, white = hexc("0d5eaf"), hexc("ffffff")
    if x < 36 and y < 36:
        return white if (abs(x - 18) < 4 or abs(y - 18) < 4) else blue
    return blue if (y * 9 // H) % 2 == 0 else white


def turkish(x, y):
    red, white = hexc("e30a17"), hexc("ffffff")
    outer = math.hypot(x - 36, y - 32) < 16
    inner = math.hypot(x - 41, y - 32) < 13
    star = math.hypot(x - 60, y - 32) < 5
    return white if (outer and not inner) or star else red


FLAGS = {
    "english": cross("012169", "c8102e", "ffffff"),
    "french": bands(["0055a4", "ffffff", "ef4135"], True),
    "spanish": lambda x, y: hexc("aa151b") if y < 16 or y >= 48 else hexc("f1bf00"),
    "russian": bands(["ffffff", "0039a6", "d52b1e"], False),
    "portuguese": lambda x, y: hexc("046a38") if x < 38 else hexc("da291c"),
    "dutch": bands(["ae1c28", "ffffff", "21468b"], False),
    "italian": bands(["009246", "ffffff", "ce2b37"], True),
    "polish": bands(["ffffff", "dc143c"], False),
    "german": bands(["000000", "dd0000", "ffce00"], False),
    "greek": greek,
    "indonesian": bands(["ff0000", "ffffff"], False),
    "turkish": turkish,
}


def star(x, y, size=64):
    cx = cy = size / 2 - 0.5
    a = math.atan2(y - cy, x - cx) + math.pi / 2
    r = math.hypot(x - cx, y - cy)
    # Five points: the radius swings between the inner and outer circle.
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = 13 + 17 * abs(1 - 2 * k) ** 1.4
    alpha = max(0.0, min(1.0, edge - r + 0.5))
    return (255, 255, 255, int(alpha * 255))


if __name__ == "__main__":
    for name, pixel in FLAGS.items():
        png(ROOT / "Flags" / f"flag_{name}.png", W, H, pixel)
    png(ROOT / "ui" / "star.png", 64, 64, star)
