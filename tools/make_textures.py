#!/usr/bin/env python3
"""Writes the dress textures of the four characters (assets/Textures/Character_<c>_Dress_<d>.png)
and a few prop textures. Standard library only (PNGs through tools/pngwrite.py).

Run from the repository root: python3 tools/make_textures.py
"""
import math
import os

import pngwrite

SIZE = 64
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Textures")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); rows from the top."""
    rows = ([tuple(max(0, min(255, int(c))) for c in pixel(x, y)) for x in range(width)] for y in range(height))
    pngwrite.write_png(path, width, height, rows)


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


# Patterns: each takes the two colours and returns pixel(x, y). They tile at 64 pixels so the
# seams around a limb do not show.
def stripes(a, b, width=8):
    return lambda x, y: a if (y // width) % 2 == 0 else b


def wide_stripes(a, b):
    return lambda x, y: b if (y % 16) < 4 else a


def dots(a, b, spacing=16, radius=4.5):
    def f(x, y):
        row = y // spacing
        ox = (spacing // 2) if row % 2 else 0
        cx = ((x + ox) % spacing) - spacing / 2
        cy = (y % spacing) - spacing / 2
        return b if cx * cx + cy * cy <= radius * radius else a
    return f


def checks(a, b, cell=8):
    return lambda x, y: a if ((x // cell) + (y // cell)) % 2 == 0 else b


def waves(a, b):
    def f(x, y):
        v = y + 3.0 * math.sin(x * 2 * math.pi / 32)
        return b if (int(v) % 12) < 4 else a
    return f


def zigzag(a, b):
    def f(x, y):
        tri = abs((x % 16) - 8)
        return b if ((y + tri) % 16) < 5 else a
    return f


def stars(a, b):
    def f(x, y):
        cx = (x % 32) - 16
        cy = (y % 32) - 16
        r = math.hypot(cx, cy)
        ang = math.atan2(cy, cx)
        limit = 5 + 4 * max(0.0, math.cos(5 * ang))
        return b if r < limit else a
    return f


def diagonal(a, b):
    return lambda x, y: a if ((x + y) // 8) % 2 == 0 else b


def plaid(a, b):
    light = mix(a, (255, 255, 255, 255), 0.35)

    def f(x, y):
        vx = (x % 16) < 4
        vy = (y % 16) < 4
        if vx and vy:
            return b
        if vx or vy:
            return mix(a, b, 0.5)
        return light if (x + y) % 2 == 0 else a
    return f


def scales(a, b):
    def f(x, y):
        row = y // 8
        ox = 4 if row % 2 else 0
        cx = ((x + ox) % 8) - 4
        cy = (y % 8)
        return b if cx * cx + cy * cy < 14 and cy > 2 else a
    return f


def gradient(a, b):
    return lambda x, y: mix(a, b, abs((y % 64) - 32) / 32.0)


# Four characters, six dresses each: (pattern, base colour, accent colour). Every character
# wears its own colours so the store's rows read differently per character.
DRESSES = {
    1: [(stripes, "#1f4e8c", "#f4f4f0"), (dots, "#d7263d", "#ffffff"), (checks, "#2e8b57", "#c6f1d6"),
        (waves, "#f08a24", "#ffe0b3"), (zigzag, "#6a3fa0", "#f2d7ff"), (stars, "#117a8b", "#ffd23f")],
    2: [(dots, "#ff6fa8", "#fff3f8"), (stripes, "#ffb703", "#fb8500"), (plaid, "#8ecae6", "#219ebc"),
        (scales, "#2a9d8f", "#e9f5db"), (diagonal, "#e63946", "#f1faee"), (gradient, "#9b5de5", "#f15bb5")],
    3: [(wide_stripes, "#ffd166", "#073b4c"), (checks, "#ef476f", "#ffd6e0"), (waves, "#118ab2", "#caf0f8"),
        (stars, "#06d6a0", "#ffffff"), (zigzag, "#3a0ca3", "#4cc9f0"), (dots, "#606c38", "#fefae0")],
    4: [(scales, "#e76f51", "#f4a261"), (stripes, "#264653", "#e9c46a"), (dots, "#f72585", "#4361ee"),
        (plaid, "#588157", "#dad7cd"), (waves, "#ff9f1c", "#2ec4b6"), (diagonal, "#1d3557", "#a8dadc")],
}


def soft_shade(pattern):
    # A faint seam-free grain, so large flat areas do not look like plastic.
    def f(x, y):
        c = pattern(x, y)
        n = ((x * 73 + y * 151) % 7) - 3
        return (c[0] + n, c[1] + n, c[2] + n, c[3])
    return f


def props():
    # Sand for the seabed and wood for chests and the boat.
    sand_a, sand_b = hex_rgb("#e4cf9c"), hex_rgb("#cdb277")
    yield "Sand", lambda x, y: sand_b if ((x * 37 + y * 91) % 23) < 3 or ((x // 3 + y // 5) % 11 == 0) else sand_a
    wood_a, wood_b = hex_rgb("#8b5a2b"), hex_rgb("#6f4420")
    yield "Wood", lambda x, y: wood_b if (y % 16) < 2 or int(x + 4 * math.sin(y / 5.0)) % 13 == 0 else wood_a


def main():
    os.makedirs(OUT, exist_ok=True)
    count = 0
    for character, dresses in DRESSES.items():
        for index, (pattern, base, accent) in enumerate(dresses, start=1):
            pixel = soft_shade(pattern(hex_rgb(base), hex_rgb(accent)))
            write_png(os.path.join(OUT, "Character_%d_Dress_%d.png" % (character, index)), SIZE, SIZE, pixel)
            count += 1
    for name, pixel in props():
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, pixel)
        count += 1
    print("wrote %d textures to %s" % (count, os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
