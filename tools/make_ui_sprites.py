#!/usr/bin/env python3
"""Draws the interface sprites (panels, buttons, icons) into assets/Sprites as PNG files.

Only the standard library: shapes are signed distance functions, anti-aliased by their
distance, and written by tools/pngwrite.py. Run from anywhere; the output is deterministic.
"""
import math
import os
import sys

from pngwrite import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")


# --- signed distances (negative inside), in pixel units -------------------------------

def sd_round_box(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_segment(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def sd_polygon(x, y, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, sd_segment(x, y, ax, ay, bx, by, 0.0))
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        ang = -math.pi / 2 + i * math.pi / n
        rad = outer if i % 2 == 0 else inner
        pts.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    return pts


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(w)] for _ in range(h)]

    def fill(self, sdf, color):
        """Paints colour (r, g, b, a in 0..1) where sdf(x, y) < 0, over what is there."""
        r, g, b, a = color
        for j in range(self.h):
            row = self.px[j]
            for i in range(self.w):
                c = coverage(sdf(i + 0.5, j + 0.5)) * a
                if c <= 0.0:
                    continue
                dr, dg, db, da = row[i]
                oa = c + da * (1 - c)
                if oa <= 0:
                    continue
                row[i] = ((r * c + dr * da * (1 - c)) / oa, (g * c + dg * da * (1 - c)) / oa,
                          (b * c + db * da * (1 - c)) / oa, oa)

    def save(self, name):
        rows = [[(round(r * 255), round(g * 255), round(b * 255), round(a * 255)) for r, g, b, a in row]
                for row in self.px]
        write_png(os.path.join(OUT, name + ".png"), self.w, self.h, rows)


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


WHITE = (1, 1, 1, 1)
NAVY = hexc("1b3a5c")
GOLD = hexc("f5c242")
GOLD_DARK = hexc("c98a17")
SHADOW = (0, 0, 0, 0.25)


def rounded(name, w, h, r, fill, border=None, bw=0, shadow=True):
    c = Canvas(w, h)
    m = 4
    if shadow:
        c.fill(lambda x, y: sd_round_box(x, y, w / 2, h / 2 + 3, w / 2 - m, h / 2 - m - 1, r), SHADOW)
    if border:
        c.fill(lambda x, y: sd_round_box(x, y, w / 2, h / 2, w / 2 - m, h / 2 - m, r), border)
        c.fill(lambda x, y: sd_round_box(x, y, w / 2, h / 2, w / 2 - m - bw, h / 2 - m - bw, r - bw), fill)
    else:
        c.fill(lambda x, y: sd_round_box(x, y, w / 2, h / 2, w / 2 - m, h / 2 - m, r), fill)
    c.save(name)


def coin(name, size=96):
    c = Canvas(size, size)
    s = size / 2
    c.fill(lambda x, y: sd_circle(x, y, s, s + 2, s - 4), SHADOW)
    c.fill(lambda x, y: sd_circle(x, y, s, s, s - 4), GOLD_DARK)
    c.fill(lambda x, y: sd_circle(x, y, s, s, s - 10), GOLD)
    pts = star_points(s, s + 1, s * 0.42, s * 0.18)
    c.fill(lambda x, y: sd_polygon(x, y, pts), GOLD_DARK)
    c.save(name)


def star(name, lit, size=128):
    c = Canvas(size, size)
    s = size / 2
    outer = star_points(s, s + 4, s - 6, s * 0.42)
    inner = star_points(s, s + 4, s - 16, s * 0.34)
    if lit:
        c.fill(lambda x, y: sd_polygon(x, y, outer), GOLD_DARK)
        c.fill(lambda x, y: sd_polygon(x, y, inner), GOLD)
    else:
        c.fill(lambda x, y: sd_polygon(x, y, outer), hexc("31465e"))
        c.fill(lambda x, y: sd_polygon(x, y, inner), hexc("4d6580"))
    c.save(name)


def circle_button(name, color, icon, size=128):
    c = Canvas(size, size)
    s = size / 2
    c.fill(lambda x, y: sd_circle(x, y, s, s + 3, s - 5), SHADOW)
    c.fill(lambda x, y: sd_circle(x, y, s, s, s - 5), color)
    c.fill(lambda x, y: sd_circle(x, y, s, s, s - 12), tuple(min(1, v * 1.12) for v in color[:3]) + (1,))
    icon(c, s)
    c.save(name)


def note_icon(c, s, off=False):
    c.fill(lambda x, y: sd_circle(x, y, s - 16, s + 20, 11), WHITE)
    c.fill(lambda x, y: sd_circle(x, y, s + 18, s + 14, 11), WHITE)
    c.fill(lambda x, y: sd_segment(x, y, s - 7, s + 20, s - 7, s - 26, 4), WHITE)
    c.fill(lambda x, y: sd_segment(x, y, s + 27, s + 14, s + 27, s - 32, 4), WHITE)
    c.fill(lambda x, y: sd_segment(x, y, s - 7, s - 26, s + 27, s - 32, 6), WHITE)
    if off:
        c.fill(lambda x, y: sd_segment(x, y, s - 34, s - 34, s + 34, s + 34, 6), hexc("d9413a"))


def phone_icon(c, s, off=False):
    c.fill(lambda x, y: sd_round_box(x, y, s, s, 16, 26, 5), WHITE)
    c.fill(lambda x, y: sd_round_box(x, y, s, s - 2, 10, 18, 2), hexc("4a90d9") if not off else hexc("8a8f96"))
    for k in (-1, 1):
        c.fill(lambda x, y, k=k: sd_segment(x, y, s + k * 26, s - 12, s + k * 26, s + 12, 3), WHITE)
        c.fill(lambda x, y, k=k: sd_segment(x, y, s + k * 34, s - 8, s + k * 34, s + 8, 3), WHITE)
    if off:
        c.fill(lambda x, y: sd_segment(x, y, s - 36, s - 36, s + 36, s + 36, 6), hexc("d9413a"))


def speaker_icon(c, s, off=False):
    c.fill(lambda x, y: sd_round_box(x, y, s - 24, s, 9, 12, 2), WHITE)
    c.fill(lambda x, y: sd_polygon(x, y, [(s - 22, s - 12), (s - 2, s - 28), (s - 2, s + 28), (s - 22, s + 12)]), WHITE)
    for r in (14, 27):
        def wave(x, y, r=r):
            d = abs(math.hypot(x - (s - 2), y - s) - r) - 3.5
            return d if abs(math.atan2(y - s, x - (s - 2))) < 0.8 else max(d, 3)
        c.fill(wave, WHITE)
    if off:
        c.fill(lambda x, y: sd_segment(x, y, s - 36, s - 36, s + 36, s + 36, 6), hexc("d9413a"))


def cross_icon(c, s):
    c.fill(lambda x, y: sd_segment(x, y, s - 20, s - 20, s + 20, s + 20, 7), WHITE)
    c.fill(lambda x, y: sd_segment(x, y, s - 20, s + 20, s + 20, s - 20, 7), WHITE)


def plus_icon(c, s):
    c.fill(lambda x, y: sd_segment(x, y, s - 22, s, s + 22, s, 8), WHITE)
    c.fill(lambda x, y: sd_segment(x, y, s, s - 22, s, s + 22, 8), WHITE)


def home_icon(c, s):
    roof = [(s, s - 30), (s + 32, s - 2), (s - 32, s - 2)]
    c.fill(lambda x, y: sd_polygon(x, y, roof), WHITE)
    c.fill(lambda x, y: sd_round_box(x, y, s, s + 14, 21, 18, 2), WHITE)
    c.fill(lambda x, y: sd_round_box(x, y, s, s + 20, 7, 12, 1), hexc("3f9c5a"))


def arc_arrow_icon(c, s):
    r = 24
    def ring(x, y):
        d = abs(math.hypot(x - s, y - s) - r) - 6
        ang = math.atan2(y - s, x - s)
        return d if not (-1.2 < ang < -0.2) else max(d, 3)
    c.fill(ring, WHITE)
    tip = [(s + 34, s - 14), (s + 12, s - 26), (s + 18, s - 2)]
    c.fill(lambda x, y: sd_polygon(x, y, tip), WHITE)


def next_icon(c, s):
    tri = [(s - 16, s - 26), (s + 26, s), (s - 16, s + 26)]
    c.fill(lambda x, y: sd_polygon(x, y, tri), WHITE)


def path_icon(c, s):
    pts = [(s - 28 + 8 * i, s + 18 * math.sin(i * 0.9)) for i in range(8)]
    for a, b in zip(pts, pts[1:]):
        c.fill(lambda x, y, a=a, b=b: sd_segment(x, y, a[0], a[1], b[0], b[1], 5), WHITE)
    c.fill(lambda x, y: sd_circle(x, y, pts[-1][0], pts[-1][1], 8), WHITE)


def gear_icon(c, s):
    def gear(x, y):
        ang = math.atan2(y - s, x - s)
        rad = 28 + 6 * max(-1.0, min(1.0, 3 * math.cos(8 * ang)))
        return math.hypot(x - s, y - s) - rad
    c.fill(gear, WHITE)
    c.fill(lambda x, y: sd_circle(x, y, s, s, 12), hexc("5b6b7c"))


def cart_icon(c, s):
    c.fill(lambda x, y: sd_segment(x, y, s - 34, s - 24, s - 22, s - 24, 4), WHITE)
    basket = [(s - 24, s - 16), (s + 32, s - 16), (s + 24, s + 12), (s - 16, s + 12)]
    c.fill(lambda x, y: sd_polygon(x, y, basket), WHITE)
    c.fill(lambda x, y: sd_circle(x, y, s - 10, s + 24, 6), WHITE)
    c.fill(lambda x, y: sd_circle(x, y, s + 18, s + 24, 6), WHITE)


def lock(name, size=96):
    c = Canvas(size, size)
    s = size / 2
    c.fill(lambda x, y: abs(sd_round_box(x, y, s, s - 12, 16, 20, 16)) - 5 if y < s else 1, hexc("c7ced6"))
    c.fill(lambda x, y: sd_round_box(x, y, s, s + 12, 26, 20, 6), hexc("8a96a3"))
    c.fill(lambda x, y: sd_circle(x, y, s, s + 8, 6), hexc("3c4550"))
    c.fill(lambda x, y: sd_segment(x, y, s, s + 8, s, s + 20, 3), hexc("3c4550"))
    c.save(name)


def border(name, w=128, h=128):
    c = Canvas(w, h)
    c.fill(lambda x, y: abs(sd_round_box(x, y, w / 2, h / 2, w / 2 - 4, h / 2 - 4, 20)) - 4, GOLD)
    c.save(name)


def joystick(name_base, name_knob):
    c = Canvas(192, 192)
    c.fill(lambda x, y: sd_circle(x, y, 96, 96, 90), (1, 1, 1, 0.22))
    c.fill(lambda x, y: abs(sd_circle(x, y, 96, 96, 86)) - 3, (1, 1, 1, 0.6))
    c.save(name_base)
    c = Canvas(96, 96)
    c.fill(lambda x, y: sd_circle(x, y, 48, 50, 42), SHADOW)
    c.fill(lambda x, y: sd_circle(x, y, 48, 48, 42), (1, 1, 1, 0.85))
    c.save(name_knob)


def emoji(name, happy, size=128):
    c = Canvas(size, size)
    s = size / 2
    c.fill(lambda x, y: sd_circle(x, y, s, s, s - 6), hexc("ffd447") if happy else hexc("8fc1f0"))
    for k in (-1, 1):
        c.fill(lambda x, y, k=k: sd_circle(x, y, s + k * 18, s - 12, 7), hexc("3b2a14"))
    if happy:
        def smile(x, y):
            d = abs(math.hypot(x - s, y - s + 4) - 28) - 4
            return d if y > s + 6 else max(d, 2)
        c.fill(smile, hexc("3b2a14"))
    else:
        def frown(x, y):
            d = abs(math.hypot(x - s, y - s - 44) - 24) - 4
            return d if y < s + 32 else max(d, 2)
        c.fill(frown, hexc("3b2a14"))
    c.save(name)


def gradient_panel(name, w, h, top, bottom):
    c = Canvas(w, h)
    for j in range(h):
        t = j / (h - 1)
        col = tuple(top[k] * (1 - t) + bottom[k] * t for k in range(3)) + (1.0,)
        c.px[j] = [col] * w
    c.save(name)


def bar(name, w, h, color):
    rounded(name, w, h, h / 2 - 4, color, shadow=False)


def bubble_icon(name, size=96):
    c = Canvas(size, size)
    s = size / 2
    c.fill(lambda x, y: sd_circle(x, y, s, s, s - 6), hexc("56c8f0", 0.55))
    c.fill(lambda x, y: abs(sd_circle(x, y, s, s, s - 8)) - 3, WHITE)
    c.fill(lambda x, y: sd_circle(x, y, s - 14, s - 14, 8), (1, 1, 1, 0.9))
    c.save(name)


def hand(name, size=128):
    """A pointing hand, fingertip at (40, 18) from the top-left: the drawing cue's pen."""
    c = Canvas(size, size)
    parts = [
        lambda x, y, g=0.0: sd_segment(x, y, 40, 18, 56, 66, 11 + g),
        lambda x, y, g=0.0: sd_segment(x, y, 44, 84, 30, 70, 9 + g),
        lambda x, y, g=0.0: sd_round_box(x, y, 70, 88, 28 + g, 26 + g, 16),
        lambda x, y, g=0.0: sd_segment(x, y, 74, 62, 82, 70, 10 + g),
        lambda x, y, g=0.0: sd_segment(x, y, 92, 66, 98, 74, 9 + g),
    ]
    c.fill(lambda x, y: min(p(x, y + 3, 5) for p in parts), SHADOW)
    c.fill(lambda x, y: min(p(x, y, 5) for p in parts), NAVY)
    c.fill(lambda x, y: min(p(x, y) for p in parts), WHITE)
    c.save(name)


def picked_panel(name, w=272, h=220):
    """A power counter that is picked: lit, ringed in gold, ticked in its lower right corner."""
    c = Canvas(w, h)
    m, r, bw = 4, 36, 10
    c.fill(lambda x, y: sd_round_box(x, y, w / 2, h / 2, w / 2 - m, h / 2 - m, r), GOLD)
    c.fill(lambda x, y: sd_round_box(x, y, w / 2, h / 2, w / 2 - m - bw, h / 2 - m - bw, r - bw), hexc("3fa9e8"))
    tx, ty, tr = w - 38, h - 38, 24
    c.fill(lambda x, y: sd_circle(x, y, tx, ty, tr + 3), WHITE)
    c.fill(lambda x, y: sd_circle(x, y, tx, ty, tr), hexc("3fb26a"))
    c.fill(lambda x, y: min(sd_segment(x, y, tx - 11, ty + 1, tx - 3, ty + 9, 4),
                            sd_segment(x, y, tx - 3, ty + 9, tx + 12, ty - 8, 4)), WHITE)
    c.save(name)


def dress_cutout(name, size=192):
    """White (the store tile's colour) around a shirt-shaped hole, outlined: laid over a patch
    of a dress texture, the tile shows that dress as a shirt."""
    c = Canvas(size, size)
    k = size / 192.0
    shirt = [(58, 30), (134, 30), (172, 64), (150, 92), (132, 78), (132, 172), (60, 172), (60, 78),
             (42, 92), (20, 64)]
    shirt = [(x * k, y * k) for x, y in shirt]

    def inside(x, y):
        # Negative inside the shirt, its neck cut out.
        return max(sd_polygon(x, y, shirt), -sd_circle(x, y, 96 * k, 24 * k, 20 * k))

    c.fill(lambda x, y: -inside(x, y), WHITE)
    c.fill(lambda x, y: abs(inside(x, y)) - 3 * k, NAVY)
    c.save(name)


def main():
    os.makedirs(OUT, exist_ok=True)
    rounded("Panel", 256, 256, 36, hexc("f4f7fb"), border=hexc("1b3a5c"), bw=6)
    rounded("PanelDark", 256, 256, 36, hexc("1b3a5c", 0.92), shadow=False)
    picked_panel("PowerPicked")
    dress_cutout("DressCutout")
    rounded("Row", 256, 128, 24, hexc("ffffff"), border=hexc("c9d6e3"), bw=4, shadow=False)
    # In the shape of the power rows (660 x 108): a square picture stretched that far has fat ends.
    rounded("RowWide", 640, 104, 24, hexc("ffffff"), border=hexc("c9d6e3"), bw=4, shadow=False)
    rounded("ButtonGreen", 256, 112, 44, hexc("3fb26a"), border=hexc("23804a"), bw=6)
    rounded("ButtonBlue", 256, 112, 44, hexc("3d8fd9"), border=hexc("25659f"), bw=6)
    rounded("ButtonOrange", 256, 112, 44, hexc("f39a2b"), border=hexc("b96a10"), bw=6)
    rounded("TabEnable", 192, 96, 28, hexc("f39a2b"), border=hexc("b96a10"), bw=5, shadow=False)
    rounded("TabDisable", 192, 96, 28, hexc("9fb1c4"), border=hexc("71869c"), bw=5, shadow=False)
    rounded("InputField", 256, 96, 28, hexc("ffffff"), border=hexc("7d98b3"), bw=4, shadow=False)
    # The level map's panel, in its own tall shape so its corners are not stretched.
    rounded("PanelTall", 256, 452, 36, hexc("f4f7fb"), border=hexc("1b3a5c"), bw=6)
    # The level map's tiles: square, so the corners stay round at the tile's size.
    rounded("TileFinished", 160, 160, 30, hexc("3d8fd9"), border=hexc("25659f"), bw=6)
    rounded("TileCurrent", 160, 160, 30, hexc("3fb26a"), border=hexc("23804a"), bw=6)
    rounded("TileLocked", 160, 160, 30, hexc("5f7184", 0.85), border=hexc("46566a"), bw=6, shadow=False)
    rounded("CoinBadge", 192, 72, 34, hexc("1b3a5c", 0.85), shadow=False)
    bar("BarBack", 256, 48, hexc("0d2238", 0.7))
    bar("BarFillBreath", 256, 48, hexc("56c8f0"))
    bar("BarFillStar", 256, 48, hexc("f5c242"))
    gradient_panel("LoadingCover", 64, 128, (0.11, 0.36, 0.58), (0.03, 0.12, 0.25))
    gradient_panel("Fade", 8, 8, (0.85, 0.1, 0.1), (0.85, 0.1, 0.1))
    coin("Coin")
    star("StarLit", True)
    star("StarDark", False)
    circle_button("MusicOn", hexc("3fb26a"), note_icon)
    circle_button("MusicOff", hexc("8a8f96"), lambda c, s: note_icon(c, s, off=True))
    circle_button("VibrateOn", hexc("3fb26a"), phone_icon)
    circle_button("VibrateOff", hexc("8a8f96"), lambda c, s: phone_icon(c, s, off=True))
    circle_button("SoundOn", hexc("3fb26a"), speaker_icon)
    circle_button("SoundOff", hexc("8a8f96"), lambda c, s: speaker_icon(c, s, off=True))
    circle_button("Close", hexc("d9413a"), cross_icon)
    circle_button("Plus", hexc("3fb26a"), plus_icon)
    circle_button("Home", hexc("3f9c5a"), home_icon)
    circle_button("Retry", hexc("f39a2b"), arc_arrow_icon)
    circle_button("Next", hexc("3d8fd9"), next_icon)
    circle_button("Restart", hexc("f39a2b"), arc_arrow_icon)
    circle_button("ResetPath", hexc("3d8fd9"), path_icon)
    circle_button("Settings", hexc("5b6b7c"), gear_icon)
    circle_button("Store", hexc("f39a2b"), cart_icon)
    lock("Lock")
    border("Border")
    border("BorderWide", 640, 112)
    joystick("JoystickBase", "JoystickKnob")
    emoji("EmojiHappy", True)
    emoji("EmojiSad", False)
    bubble_icon("BubbleIcon")
    hand("Hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
