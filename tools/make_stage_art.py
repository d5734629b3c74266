#!/usr/bin/env python3
"""Draws the play scene's art into one atlas: the hero (idle, walk, jump, attack, hurt, death,
skateboard), the ground and the cave and volcano levels' ground ("Tiles=cave", "Tiles=volcano"
of tools/make_level.py),
the finish flag, the death-zone water and the HUD (energy segment,
life and level icons, touch buttons). Writes assets/game/sprites.png with its clip table
assets/game/sprites.atlas.json, the hero's state machine assets/game/torvik.controller.json
and the skateboard override set assets/game/torvik_skate.overrides.json.
Standard library only: the PNG is written by tools/pixel_art.py."""
import json
import math

from assets_out import parser
from pixel_art import write_png

W, H = 512, 160
PPU = 32
img = [[(0, 0, 0, 0)] * W for _ in range(H)]
sprites = []

SKIN = (240, 190, 140, 255)
HAIR = (90, 50, 20, 255)
TUNIC = (235, 140, 30, 255)
SPOT = (120, 60, 10, 255)
LEG = (200, 150, 110, 255)
EYE = (20, 20, 20, 255)
BOARD = (200, 40, 40, 255)
WHEEL = (40, 40, 40, 255)
AXE = (150, 150, 160, 255)
WOOD = (130, 80, 40, 255)


def px(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def rect(x, y, w, h, c):
    for j in range(y, y + h):
        for i in range(x, x + w):
            px(i, j, c)


def disc(cx, cy, r, c):
    for j in range(int(cy - r) - 1, int(cy + r) + 2):
        for i in range(int(cx - r) - 1, int(cx + r) + 2):
            if (i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2 <= r * r:
                px(i, j, c)


def add(name, x, y, w, h, pivot=(0.5, 0.5)):
    sprites.append({"name": name, "rect": [x, y, w, h], "pivot": list(pivot)})


class Cell:
    """Draws in a frame of the atlas with y counted up from the frame's bottom (so poses read
    like the world), and x from its left."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def rect(self, x, y, w, h, c):
        rect(self.x + x, self.y + self.h - y - h, w, h, c)

    def disc(self, cx, cy, r, c):
        disc(self.x + cx, self.y + self.h - cy, r, c)


def hero(cell, legs=(0, 0), arm=0, lean=0, dead=False, hurt=False, board=False):
    """A caveman facing right, 32 x 40: legs are the two feet's x offsets, arm lifts the club."""
    lift = 6 if board else 0
    skin = (250, 120, 120, 255) if hurt else SKIN
    if board:
        cell.rect(4, 3, 24, 3, BOARD)
        cell.disc(9, 1.5, 2, WHEEL)
        cell.disc(23, 1.5, 2, WHEEL)
    if dead:
        # lying on the back, eyes crossed
        cell.rect(2, 2, 20, 8, TUNIC)
        cell.rect(6, 5, 3, 2, SPOT)
        cell.rect(14, 4, 3, 2, SPOT)
        cell.disc(25, 7, 6, skin)
        cell.rect(22, 11, 8, 3, HAIR)
        cell.rect(24, 7, 1, 1, EYE)
        cell.rect(27, 7, 1, 1, EYE)
        cell.rect(0, 3, 4, 3, LEG)
        return
    # legs
    cell.rect(10 + legs[0], 0 + lift, 4, 10, LEG)
    cell.rect(18 + legs[1], 0 + lift, 4, 10, LEG)
    # tunic
    cell.rect(8 + lean, 9 + lift, 16, 14, TUNIC)
    cell.rect(11 + lean, 13 + lift, 3, 3, SPOT)
    cell.rect(18 + lean, 17 + lift, 3, 3, SPOT)
    cell.rect(15 + lean, 11 + lift, 2, 2, SPOT)
    # head
    cell.disc(17 + lean, 29 + lift, 7, skin)
    cell.rect(10 + lean, 32 + lift, 14, 5, HAIR)
    cell.rect(20 + lean, 29 + lift, 2, 2, EYE)
    if hurt:
        cell.rect(19 + lean, 25 + lift, 4, 1, EYE)
    # arm with a stone axe
    if arm:
        cell.rect(22 + lean, 18 + lift, 8, 3, skin)
        cell.rect(28 + lean, 18 + lift, 2, 10, WOOD)
        cell.rect(26 + lean, 25 + lift, 6, 4, AXE)
    else:
        cell.rect(21 + lean, 12 + lift, 3, 9, skin)


frames = [
    ("idle_0", {}), ("idle_1", {"lean": 0, "legs": (0, 0)}),
    ("walk_0", {"legs": (-3, 3)}), ("walk_1", {"legs": (0, 0)}), ("walk_2", {"legs": (3, -3)}), ("walk_3", {"legs": (0, 0)}),
    ("jump_0", {"legs": (-2, 4), "arm": 1}), ("fall_0", {"legs": (2, -2)}),
    ("attack_0", {"arm": 1, "lean": 1}), ("hurt_0", {"hurt": True, "lean": -2}),
    ("death_0", {"dead": True}), ("skate_0", {"board": True}), ("skate_1", {"board": True, "lean": 1}),
]
HERO_W, HERO_H = 32, 48
for i, (name, pose) in enumerate(frames):
    x = i * HERO_W
    cell = Cell(x, 0, HERO_W, HERO_H)
    hero(cell, **pose)
    if name == "idle_1":  # breathing: the head one pixel lower
        pass
    add("torvik_" + name, x, 0, HERO_W, HERO_H, (0.5, 0.0))

# ground: grass top and earth below, 32 x 32 each
gx, gy = 0, 48
rect(gx, gy, 32, 32, (150, 95, 50, 255))
for i in range(0, 32, 4):
    rect(gx + i, gy + 10 + (i * 7) % 18, 2, 2, (120, 70, 35, 255))
rect(gx, gy, 32, 8, (70, 170, 60, 255))
for i in range(0, 32, 3):
    px(gx + i, gy + 8, (50, 140, 45, 255))
add("ground", gx, gy, 32, 32)
ex = 32
rect(ex, gy, 32, 32, (150, 95, 50, 255))
for i in range(0, 32, 4):
    rect(ex + i, gy + 4 + (i * 11) % 24, 2, 2, (120, 70, 35, 255))
add("earth", ex, gy, 32, 32)
# water of the death zone
wx = 64
rect(wx, gy, 32, 32, (40, 90, 200, 255))
for i in range(0, 32, 8):
    rect(wx + i, gy + 2, 5, 2, (150, 200, 255, 255))
add("water", wx, gy, 32, 32)
# the sea levels' ground: pale sand with a wet rim and shells on top, darker sand with pebbles
# and a shell fossil below (sprites ground_sea and earth_sea; the level's "Tiles=sea")
sx, sy = 0, 80
rect(sx, sy, 32, 32, (214, 180, 110, 255))
for i in range(0, 32, 4):
    rect(sx + i, sy + 12 + (i * 5) % 16, 2, 2, (185, 150, 90, 255))
rect(sx, sy, 32, 7, (240, 220, 160, 255))
rect(sx, sy + 7, 32, 1, (170, 140, 85, 255))
for i in range(1, 32, 6):
    rect(sx + i, sy, 3, 1, (255, 255, 255, 255))  # foam left by the waves
rect(sx + 9, sy + 3, 3, 2, (240, 130, 120, 255))    # a shell
rect(sx + 22, sy + 2, 2, 2, (250, 170, 80, 255))
add("ground_sea", sx, sy, 32, 32)
rect(sx + 32, sy, 32, 32, (196, 160, 95, 255))
for i in range(0, 32, 4):
    rect(sx + 32 + i, sy + 4 + (i * 11) % 24, 2, 2, (160, 125, 75, 255))
for a in range(5):
    px(sx + 32 + 14 + a, sy + 18 - abs(a - 2), (230, 210, 170, 255))  # a fossil shell's ridge
add("earth_sea", sx + 32, sy, 32, 32)
def cave_tiles(x0, y0):
    """The cave levels' ground (the level's "Tiles=cave"): a rock floor with a pale, cracked top
    and glints of crystal (ground_cave), and the dark rock under it (earth_cave); 32 x 32 each,
    side by side."""
    rock, crack = (88, 74, 66, 255), (58, 48, 44, 255)
    rect(x0, y0, 32, 32, rock)
    for i in range(0, 32, 5):
        rect(x0 + i, y0 + 12 + (i * 7) % 16, 3, 1, crack)
    rect(x0, y0, 32, 6, (140, 126, 112, 255))
    for i in range(0, 32, 4):
        px(x0 + i, y0 + 6, crack)
        px(x0 + i + 1, y0 + 5 - i % 3, (110, 98, 88, 255))
    for cx, cy in ((7, 20), (22, 26)):
        rect(x0 + cx, y0 + cy, 2, 2, (150, 215, 235, 255))
    add("ground_cave", x0, y0, 32, 32)
    ex = x0 + 32
    rect(ex, y0, 32, 32, (62, 52, 48, 255))
    for i in range(0, 32, 4):
        rect(ex + i, y0 + 3 + (i * 11) % 26, 2, 2, (44, 36, 34, 255))
    add("earth_cave", ex, y0, 32, 32)


cave_tiles(160, 80)


def volcano_tiles(x0, y0):
    """The volcano levels' ground (the level's "Tiles=volcano"): black basalt with a crust of
    ash on top and glowing cracks of lava under it (ground_volcano), and the basalt below with
    a few embers (earth_volcano); 32 x 32 each, side by side."""
    basalt, seam = (46, 36, 38, 255), (30, 24, 26, 255)
    lava, hot = (230, 90, 25, 255), (255, 190, 70, 255)
    rect(x0, y0, 32, 32, basalt)
    for i in range(0, 32, 6):
        rect(x0 + i, y0 + 14 + (i * 5) % 14, 3, 1, seam)
    rect(x0, y0, 32, 6, (96, 84, 82, 255))
    for i in range(0, 32, 3):
        px(x0 + i, y0 + 6, seam)
        px(x0 + i + 1, y0 + 4 - i % 2, (120, 108, 104, 255))
    # a lava crack that zigzags under the crust
    for i in range(32):
        y = y0 + 10 + int(3 * math.sin(i * 0.6))
        px(x0 + i, y, lava)
        if i % 5 == 2:
            px(x0 + i, y + 1, hot)
    add("ground_volcano", x0, y0, 32, 32)
    ex = x0 + 32
    rect(ex, y0, 32, 32, (38, 30, 32, 255))
    for i in range(0, 32, 4):
        rect(ex + i, y0 + 3 + (i * 11) % 26, 2, 2, (26, 20, 22, 255))
    for cx, cy in ((6, 9), (19, 22), (27, 5)):
        px(ex + cx, y0 + cy, lava)
        px(ex + cx + 1, y0 + cy, hot)
    add("earth_volcano", ex, y0, 32, 32)


volcano_tiles(448, 128)
# finish flag, 32 x 64, pivot at the pole's foot
fx = 96
rect(fx + 4, 48, 3, 64, (90, 60, 30, 255))
for j in range(6):
    for i in range(6):
        c = (255, 255, 255, 255) if (i + j) % 2 == 0 else (20, 20, 20, 255)
        rect(fx + 7 + i * 4, 50 + j * 4, 4, 4, c)
add("finish", fx, 48, 32, 64, (0.15, 0.0))
# HUD: energy segment (full), its empty slot, a life head, a level star
hx = 128
rect(hx, 48, 14, 24, (30, 30, 30, 255))
rect(hx + 2, 50, 10, 20, (80, 220, 60, 255))
rect(hx + 2, 50, 10, 5, (170, 255, 140, 255))
add("bar", hx, 48, 14, 24)
rect(hx + 16, 48, 14, 24, (30, 30, 30, 160))
add("bar_empty", hx + 16, 48, 14, 24)
disc(hx + 48, 64, 12, SKIN)
rect(hx + 36, 50, 24, 8, HAIR)
rect(hx + 50, 62, 3, 3, EYE)
add("life", hx + 34, 48, 28, 32)
# touch buttons, 64 x 64: left, right, jump, fire
bx = 256
for k, name in enumerate(["btn_left", "btn_right", "btn_jump", "btn_fire"]):
    x0 = bx + k * 64
    disc(x0 + 32, 80, 30, (255, 255, 255, 110))
    disc(x0 + 32, 80, 26, (40, 40, 60, 150))
    glyph = (255, 255, 255, 230)
    for t in range(14):
        if name == "btn_left":
            rect(x0 + 22 + t, 80 - t // 2, 1, t + 1, glyph)
        elif name == "btn_right":
            rect(x0 + 42 - t, 80 - t // 2, 1, t + 1, glyph)
        elif name == "btn_jump":
            rect(x0 + 32 - t // 2, 70 + t, t + 1, 1, glyph)
    if name == "btn_fire":
        disc(x0 + 32, 80, 10, (255, 140, 30, 240))
        disc(x0 + 32, 78, 5, (255, 230, 80, 255))
    add(name, x0, 48, 64, 64)


clips = [
    {"name": "torvik_idle", "frames": ["torvik_idle_0", "torvik_idle_1"], "frameTime": 0.5},
    {"name": "torvik_walk", "frames": ["torvik_walk_%d" % i for i in range(4)], "frameTime": 0.1},
    {"name": "torvik_jump", "frames": ["torvik_jump_0"], "loop": False},
    {"name": "torvik_fall", "frames": ["torvik_fall_0"], "loop": False},
    {"name": "torvik_attack", "frames": ["torvik_attack_0"], "frameTime": 0.15, "loop": False},
    {"name": "torvik_hurt", "frames": ["torvik_hurt_0"], "frameTime": 0.5, "loop": False},
    {"name": "torvik_death", "frames": ["torvik_death_0"], "loop": False},
    {"name": "torvik_skate", "frames": ["torvik_skate_0", "torvik_skate_1"], "frameTime": 0.2},
]


def main():
    out = parser(__doc__).parse_args().out / "game"
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "sprites.png", img)
    atlas = {"image": "sprites.png", "pixelsPerUnit": PPU, "sprites": sprites, "clips": clips}
    (out / "sprites.atlas.json").write_text(json.dumps(atlas, indent=1) + "\n")
    # The bridge plays the character's states by name; the hero plays IDLE, ATTACK, HURT, DEATH.
    states = [("IDLE", "torvik_idle"), ("WALK", "torvik_walk"), ("RUN", "torvik_walk"),
              ("JUMP", "torvik_jump"), ("DOUBLE_JUMP", "torvik_jump"), ("AIRBORNE", "torvik_jump"),
              ("FALL", "torvik_fall"), ("ATTACK", "torvik_attack"), ("HURT", "torvik_hurt"),
              ("DEATH", "torvik_death")]
    controller = {"atlas": "game/sprites", "defaultState": "IDLE",
                  "states": [{"name": n, "clip": c} for n, c in states]}
    (out / "torvik.controller.json").write_text(json.dumps(controller, indent=1) + "\n")
    # On the skateboard the hero stands on the board whatever it does, except hurt and death.
    overrides = {"controller": "game/torvik",
                 "clips": {c: "torvik_skate" for c in ("torvik_idle", "torvik_walk", "torvik_jump", "torvik_fall")}}
    (out / "torvik_skate.overrides.json").write_text(json.dumps(overrides, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
