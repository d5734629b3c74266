#!/usr/bin/env python3
"""Draws the play scene's backgrounds, one per level theme (the music kinds of the levels):
Jungle (a day sky over green hills and palms), Sea (a sunny sky over the sea and an island),
Cave (rock walls with stalactites and a glow), NightJungle (a moonlit sky over dark hills) and
Volcano (a smoking cone with lava running down it under an ash-red sky), plus the plain block the full-screen fade is made of. Writes assets/game/backgrounds.png with
assets/game/backgrounds.atlas.json. Each background is 36 x 20 units, so it covers the view at
twice the path's usual zoom (the sky passage's camera jump). Standard library only."""
import json
import math
import random

from assets_out import parser
from pixel_art import write_png

PPU = 12
BW, BH = 36 * PPU, 20 * PPU  # one background
THEMES = ["jungle", "sea", "cave", "night_jungle", "volcano"]
FADE = 4                       # the fade's block, white: the scene tints it
W, H = BW, BH * len(THEMES) + FADE


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


class Sheet:
    """One background's cell; y counts up from its bottom edge, as in the world."""

    def __init__(self, img, top):
        self.img, self.top = img, top

    def px(self, x, y, c):
        if 0 <= x < BW and 0 <= y < BH:
            self.img[self.top + BH - 1 - y][x] = c if len(c) == 4 else c + (255,)

    def sky(self, low, high):
        for y in range(BH):
            c = mix(low, high, y / (BH - 1))
            for x in range(BW):
                self.px(x, y, c)

    def fill_below(self, height, c):
        """Everything under the curve height(x)."""
        for x in range(BW):
            for y in range(max(0, min(BH, int(height(x))))):
                self.px(x, y, c)

    def fill_above(self, depth, c):
        """Everything above BH - depth(x) (hanging from the top edge)."""
        for x in range(BW):
            for y in range(max(0, BH - int(depth(x))), BH):
                self.px(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px(x, y, c)

    def glow(self, cx, cy, r, c, strength):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                d = math.hypot(x - cx, y - cy) / r
                if d < 1 and 0 <= x < BW and 0 <= y < BH:
                    old = self.img[self.top + BH - 1 - y][x]
                    self.px(x, y, mix(old, c, (1 - d) * strength))

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.px(i, j, c)


def hills(base, amp, waves, phase):
    return lambda x: base + sum(a * math.sin(x * f + phase * (k + 1)) for k, (a, f) in enumerate(zip(amp, waves)))


def palm(s, x, ground, height, trunk, leaf):
    for j in range(height):
        bend = int(2.5 * math.sin(j / height * 1.6))
        s.rect(x + bend, ground + j, 3, 1, trunk)
    top = (x + int(2.5 * math.sin(1.6)) + 1, ground + height)
    for ang in (-0.3, 0.4, 1.2, 2.0, 2.8, 3.45):
        for r in range(1, 16):
            lx = top[0] + int(r * math.cos(ang))
            ly = top[1] + int(r * math.sin(ang) * 0.6 - (r * r) / 40)
            s.rect(lx, ly - 1, 2, 2, leaf)


def jungle(s):
    s.sky((190, 230, 240), (70, 150, 220))
    s.glow(BW * 0.78, BH * 0.72, 40, (255, 250, 210), 0.8)
    s.disc(BW * 0.78, BH * 0.72, 9, (255, 245, 190))
    for cx, cy in ((60, 170), (150, 190), (300, 160), (380, 200)):
        for k in range(4):
            s.disc(cx + k * 9, cy + (k % 2) * 4, 9 - abs(k - 1.5) * 2, (250, 252, 255))
    s.fill_below(hills(95, (10, 6), (0.02, 0.05), 1.0), (120, 180, 110))
    s.fill_below(hills(78, (8, 5), (0.03, 0.07), 2.0), (70, 150, 70))
    for x in range(14, BW, 46):
        palm(s, x, 60, 40 + (x * 7) % 19, (110, 75, 40), (40, 120, 45))
    s.fill_below(lambda x: 66 + 3 * math.sin(x * 0.15), (40, 110, 40))


def sea(s):
    s.sky((230, 240, 235), (60, 140, 215))
    s.glow(BW * 0.25, BH * 0.7, 50, (255, 240, 190), 0.9)
    s.disc(BW * 0.25, BH * 0.7, 11, (255, 236, 160))
    for cx, cy in ((230, 190), (340, 175), (120, 205)):
        for k in range(5):
            s.disc(cx + k * 8, cy + (k % 2) * 3, 8 - abs(k - 2) * 1.5, (255, 255, 255))
    horizon = 92
    # an island with two palms far out
    s.fill_below(lambda x: horizon + max(0, 14 - abs(x - 320) * 0.35), (90, 150, 90))
    palm(s, 312, horizon + 8, 26, (120, 85, 50), (50, 130, 60))
    palm(s, 328, horizon + 6, 20, (120, 85, 50), (50, 130, 60))
    for y in range(horizon):
        c = mix((20, 80, 150), (70, 150, 200), y / horizon)
        for x in range(BW):
            s.px(x, y, c)
    # wave crests, sparser toward the horizon
    rng = random.Random(7)
    for _ in range(260):
        y = int(horizon * (1 - rng.random() ** 1.6))
        x = rng.randrange(BW)
        s.rect(x, y, 2 + (horizon - y) // 12, 1, (200, 230, 245))
    s.fill_below(lambda x: 10 + 2 * math.sin(x * 0.08), (230, 210, 150))


def cave(s):
    s.sky((40, 30, 28), (22, 18, 20))
    s.glow(BW * 0.5, BH * 0.42, 150, (120, 80, 50), 0.5)
    s.fill_below(hills(70, (14, 8), (0.025, 0.06), 0.5), (70, 55, 45))
    s.fill_below(hills(50, (9, 6), (0.04, 0.09), 1.7), (55, 42, 35))
    # stalactites hang from a rock ceiling
    s.fill_above(hills(34, (10, 6), (0.03, 0.08), 0.2), (60, 47, 40))
    rng = random.Random(3)
    for x in range(6, BW, 17):
        length = 18 + rng.randrange(40)
        top = BH - 34 - int(10 * math.sin(x * 0.03 + 0.2)) - int(6 * math.sin(x * 0.08 + 0.4))
        for j in range(length):
            half = int(5 * (1 - j / length)) + 1
            s.rect(x - half, top - j, 2 * half, 1, (75, 60, 50))
    for x, y in ((90, 100), (250, 130), (360, 90)):  # glowing crystals
        s.glow(x, y, 20, (120, 200, 230), 0.6)
        s.rect(x - 2, y - 4, 4, 9, (170, 230, 250))


def night_jungle(s):
    s.sky((35, 45, 90), (8, 10, 35))
    rng = random.Random(11)
    for _ in range(180):
        x, y = rng.randrange(BW), rng.randrange(90, BH)
        s.px(x, y, mix((140, 150, 190), (255, 255, 240), rng.random()))
    s.glow(BW * 0.7, BH * 0.76, 45, (170, 180, 220), 0.6)
    s.disc(BW * 0.7, BH * 0.76, 12, (240, 240, 220))
    s.disc(BW * 0.7 + 5, BH * 0.76 + 3, 10, (20, 24, 60))  # a crescent
    s.fill_below(hills(98, (11, 6), (0.02, 0.05), 1.3), (30, 55, 60))
    s.fill_below(hills(80, (8, 5), (0.03, 0.07), 2.4), (18, 40, 35))
    for x in range(24, BW, 52):
        palm(s, x, 60, 38 + (x * 5) % 17, (30, 25, 25), (15, 45, 30))
    s.fill_below(lambda x: 66 + 3 * math.sin(x * 0.15), (12, 32, 25))
    for x, y in ((60, 75), (140, 90), (210, 70), (330, 85), (400, 72)):  # fireflies
        s.glow(x, y, 5, (230, 255, 140), 0.9)


def volcano(s):
    s.sky((150, 60, 30), (35, 18, 22))
    cx, peak, crater = BW * 0.62, 150, 22

    def cone(x):  # the mountain's flanks, flattened at the crater
        return max(0.0, peak - max(0.0, abs(x - cx) - crater) * 0.85)
    # smoke rising from the crater, drifting left
    for k in range(9):
        s.disc(cx - k * 11, peak + 12 + k * 10, 10 + k * 1.6, mix((70, 55, 55), (45, 32, 34), k / 8))
    s.glow(cx, peak, 70, (255, 120, 40), 0.7)
    s.fill_below(cone, (60, 34, 30))
    s.rect(int(cx - crater + 3), peak - 3, int(2 * crater - 6), 3, (255, 170, 60))  # the crater's lava
    # lava from the crater's lip down the flanks, winding as it goes
    for side, wobble in ((-1, 0.9), (1, 1.4)):
        x = cx + side * (crater - 4)
        for y in range(peak - 2, 40, -1):
            x += side * 0.55 + 0.8 * math.sin(y * 0.11 * wobble)
            width = 2 + (peak - y) // 40
            s.rect(int(x) - width // 2, y, width, 1, mix((255, 230, 110), (230, 80, 20), (peak - y) / 110))
    s.fill_below(hills(62, (9, 5), (0.03, 0.07), 0.8), (42, 26, 26))
    s.fill_below(lambda x: 34 + 4 * math.sin(x * 0.09) + 2 * math.sin(x * 0.23), (28, 18, 20))
    # a lava lake along the bottom, with bright crusts
    s.fill_below(lambda x: 12 + 2 * math.sin(x * 0.12), (220, 70, 20))
    rng = random.Random(5)
    for _ in range(70):
        s.rect(rng.randrange(BW), rng.randrange(2, 12), 3 + rng.randrange(5), 1, (255, 190, 70))
    s.glow(BW * 0.5, 10, 200, (255, 110, 30), 0.25)
    for _ in range(90):  # embers in the air
        x, y = rng.randrange(BW), rng.randrange(40, BH)
        s.px(x, y, mix((255, 120, 40), (255, 230, 140), rng.random()))


DRAW = {"jungle": jungle, "sea": sea, "cave": cave, "night_jungle": night_jungle, "volcano": volcano}


def main():
    out = parser(__doc__).parse_args().out / "game"
    out.mkdir(parents=True, exist_ok=True)
    img = [[(0, 0, 0, 0)] * W for _ in range(H)]
    sprites = []
    for i, theme in enumerate(THEMES):
        DRAW[theme](Sheet(img, i * BH))
        sprites.append({"name": "bg_" + theme, "rect": [0, i * BH, BW, BH], "pivot": [0.5, 0.5]})
    for y in range(H - FADE, H):
        for x in range(FADE):
            img[y][x] = (255, 255, 255, 255)
    sprites.append({"name": "fade", "rect": [0, H - FADE, FADE, FADE], "pivot": [0.5, 0.5]})
    write_png(out / "backgrounds.png", img)
    atlas = {"image": "backgrounds.png", "pixelsPerUnit": PPU, "sprites": sprites}
    (out / "backgrounds.atlas.json").write_text(json.dumps(atlas, indent=1) + "\n")


if __name__ == "__main__":
    main()
