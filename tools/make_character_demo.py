#!/usr/bin/env python3
"""Writes assets/scenes/CharacterDemo.scene.json: a one-screen level drawn as rows of
characters ('#' ground, '=' a floating platform, 'H' where the character starts) with a
keyboard-driven framework character on it."""
import json

import demo_character
from assets_out import parser

ROWS = [
    "                  ",
    "                  ",
    "                  ",
    "                  ",
    "           ====   ",
    "  H               ",
    "     ===          ",
    "                  ",
    "##################",
    "##################",
]
HALF_HEIGHT = 5  # camera half-height; the level is 10 units high


def cell_to_world(col, row):
    # row 0 is the top; the level's bottom-left corner sits at (-9, -5)
    return col - 9 + 0.5, (len(ROWS) - 1 - row) - HALF_HEIGHT + 0.5


def runs(row):
    c = 0
    while c < len(row):
        ch = row[c]
        if ch in "#=":
            end = c
            while end < len(row) and row[end] == ch:
                end += 1
            yield ch, c, end - c
            c = end
        else:
            c += 1


def main():
    out_dir = parser(__doc__).parse_args().out / "scenes"
    objects = [{
        "id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Host::Camera",
                        "fields": {"orthographicSize": HALF_HEIGHT, "backgroundColor": [0.42, 0.68, 0.92, 1]}}],
    }]
    next_id = 10
    start = (0, 0)
    for r, row in enumerate(ROWS):
        for ch, c, w in runs(row):
            x, y = cell_to_world(c, r)
            x += (w - 1) / 2
            top = ch == "#" and (r == 0 or ROWS[r - 1][c] != "#")
            sprite = "sample/sprites/platform" if ch == "=" else ("sample/sprites/ground" if top else "sample/sprites/earth")
            objects.append({
                "id": next_id, "name": "Platform" if ch == "=" else "Ground", "position": [x, y, 0],
                "components": [
                    {"type": "Host::BoxCollider2D", "fields": {"size": [w, 1]}},
                    {"type": "Host::SpriteRenderer", "fields": {"sprite": sprite, "drawMode": "tiled", "size": [w, 1]}},
                ],
            })
            next_id += 1
        if "H" in row:
            start = cell_to_world(row.index("H"), r)

    character = {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": demo_character.components(),
        "children": [demo_character.sprite()],
    }
    objects.append(character)
    out_dir.mkdir(parents=True, exist_ok=True)
    out = out_dir / "CharacterDemo.scene.json"
    out.write_text(json.dumps({"objects": objects}, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
