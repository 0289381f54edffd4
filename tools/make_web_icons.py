#!/usr/bin/env python3
"""Draws the browser build's icons into assets/Web from the game's own art.

The sea of the main scene (its backdrop's sky and water colours, a wave at the surface) with
the level's lit star sprite (assets/Sprites/StarLit.png) diving under it and two air bubbles
(assets/Sprites/BubbleIcon.png). Written for the page and its manifest:
  icon-192.png, icon-512.png      rounded squares with clear corners ("any")
  icon-maskable-512.png           full bleed, the picture inside the middle 80% ("maskable")
  apple-touch-icon.png            180 x 180, opaque (home screens fill clear pixels with black)
  favicon-32.png                  the browser tab
Only the standard library; deterministic. Run from anywhere.
"""
import json
import math
import os
import struct
import zlib

from pngwrite import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
OUT = os.path.join(ROOT, "Web")


def read_png(path):
    """8-bit RGBA or RGB PNG (any filter, not interlaced) -> (width, height, rows of tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"make_web_icons: {path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"make_web_icons: {path}: only 8-bit RGB/RGBA PNGs without interlacing")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append([tuple(line[x:x + bpp]) + ((255,) if bpp == 3 else ()) for x in range(0, stride, bpp)])
    return width, height, rows


def backdrop_colours():
    """The sky and water colours of the main scene's sea backdrop."""
    with open(os.path.join(ROOT, "Scenes", "Main.json"), encoding="utf-8") as f:
        scene = json.load(f)
    stack = [scene]
    while stack:
        node = stack.pop()
        for comp in node.get("components", []):
            if comp.get("type") == "SeaBackdrop":
                fields = comp["fields"]
                return {k: fields[k] for k in ("skyTop", "skyHorizon", "shallow", "deep")}
        stack.extend(node.get("children", []))
    raise SystemExit("make_web_icons: no SeaBackdrop in Scenes/Main.json")


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


class Sprite:
    """A sprite sampled bilinearly in its own unit square (premultiplied, so edges stay clean)."""

    def __init__(self, name):
        self.w, self.h, rows = read_png(os.path.join(ROOT, "Sprites", name + ".png"))
        self.px = [[(r * a / 255.0, g * a / 255.0, b * a / 255.0, a) for r, g, b, a in row] for row in rows]

    def sample(self, u, v):
        if not (0 <= u < 1 and 0 <= v < 1):
            return (0.0, 0.0, 0.0, 0.0)
        x, y = u * self.w - 0.5, v * self.h - 0.5
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        out = [0.0, 0.0, 0.0, 0.0]
        for dy, wy in ((0, 1 - fy), (1, fy)):
            yy = min(max(y0 + dy, 0), self.h - 1)
            for dx, wx in ((0, 1 - fx), (1, fx)):
                xx = min(max(x0 + dx, 0), self.w - 1)
                p = self.px[yy][xx]
                for k in range(4):
                    out[k] += p[k] * wx * wy
        return out


def draw(size, star, bubble, colours, rounded, inset):
    """One icon: `inset` is the share of each side kept free (the maskable safe zone)."""
    sky_top, sky_low = [c * 255 for c in colours["skyTop"]], [c * 255 for c in colours["skyHorizon"]]
    shallow, deep = [c * 255 for c in colours["shallow"]], [c * 255 for c in colours["deep"]]
    foam = [245, 250, 255]
    inner = size * (1 - 2 * inset)

    def at(f):  # a position in the picture (0..1) -> pixels
        return size * inset + f * inner

    sprites = [  # sprite, centre (fractions of the picture), size (fraction)
        (star, 0.5, 0.64, 0.50),
        (bubble, 0.22, 0.52, 0.15),
        (bubble, 0.78, 0.80, 0.11),
    ]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = (x + 0.5 - at(0)) / inner, (y + 0.5 - at(0)) / inner
            wave = 0.36 + 0.045 * math.sin(fx * math.tau * 1.25 + 0.6) + 0.018 * math.sin(fx * math.tau * 3.5)
            if fy < wave:
                c = mix(sky_top, sky_low, (fy + inset) / (wave + inset))
            else:
                c = mix(shallow, deep, (fy - wave) / (1 + inset - wave))
            crest = abs(fy - wave) * inner
            c = mix(foam, c, crest / max(1.5, inner * 0.022))
            for sprite, cx, cy, s in sprites:
                p = sprite.sample((fx - cx) / s + 0.5, (fy - cy) / s + 0.5)
                if p[3] > 0:
                    a = p[3] / 255.0
                    c = [p[k] + c[k] * (1 - a) for k in range(3)]
            alpha = 255
            if rounded:
                half, r = size / 2, size * 0.2
                qx = max(abs(x + 0.5 - half) - (half - r), 0.0)
                qy = max(abs(y + 0.5 - half) - (half - r), 0.0)
                alpha = round(255 * max(0.0, min(1.0, r - math.hypot(qx, qy) + 0.5)))
            row.append(tuple(max(0, min(255, round(v))) for v in c) + (alpha,))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    colours = backdrop_colours()
    star, bubble = Sprite("StarLit"), Sprite("BubbleIcon")
    icons = [  # name, size, rounded corners, free share of each side
        ("icon-192.png", 192, True, 0.0),
        ("icon-512.png", 512, True, 0.0),
        ("icon-maskable-512.png", 512, False, 0.1),
        ("apple-touch-icon.png", 180, False, 0.0),
        ("favicon-32.png", 32, True, 0.0),
    ]
    for name, size, rounded, inset in icons:
        write_png(os.path.join(OUT, name), size, size, draw(size, star, bubble, colours, rounded, inset))
        print(f"make_web_icons: wrote assets/Web/{name}")


if __name__ == "__main__":
    main()
