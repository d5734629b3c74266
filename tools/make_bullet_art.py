#!/usr/bin/env python3
"""Draws the hero's two thrown weapons, the stone axe and the fireball, into a small atlas:
assets/game/bullets.png with assets/game/bullets.atlas.json. Standard library only."""
import json

from assets_out import parser
from pixel_art import write_png

W, H, CELL, PPU = 32, 16, 16, 32
img = [[(0, 0, 0, 0)] * W for _ in range(H)]


def px(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def disc(cx, cy, r, c):
    for y in range(H):
        for x in range(W):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                px(x, y, c)


# Stone axe: a wooden handle across the cell with a grey stone head at its top.
WOOD, STONE, EDGE = (130, 80, 40, 255), (150, 150, 160, 255), (90, 90, 100, 255)
for i in range(3, 14):
    px(i, 15 - i, WOOD)
    px(i + 1, 15 - i, WOOD)
disc(11.5, 4.5, 3.6, EDGE)
disc(11.5, 4.5, 2.8, STONE)

# Fireball: a red rim round an orange body with a yellow heart.
disc(16 + 8, 8, 7, (200, 40, 20, 255))
disc(16 + 8, 8, 5, (250, 140, 30, 255))
disc(16 + 7, 7, 2.5, (255, 230, 90, 255))


def main():
    out = parser(__doc__).parse_args().out / "game"
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "bullets.png", img)
    atlas = {
        "image": "bullets.png",
        "pixelsPerUnit": PPU,
        "sprites": [
            {"name": "stone_axe", "rect": [0, 0, CELL, CELL], "pivot": [0.5, 0.5]},
            {"name": "fireball", "rect": [CELL, 0, CELL, CELL], "pivot": [0.5, 0.5]},
        ],
    }
    (out / "bullets.atlas.json").write_text(json.dumps(atlas, indent=1) + "\n")


if __name__ == "__main__":
    main()
