#!/usr/bin/env python3
"""Writes assets/scenes/CharacterDemo.scene.json: a one-screen level drawn as rows of
characters ('#' ground, '=' a floating platform, 'H' where the character starts) with a
keyboard-driven framework character on it."""
import json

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

    def ray(x, y):
        return {"extent": [x, y]}

    half_w, half_h = 0.4, 0.8
    character = {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": [
            {"id": 3, "type": "Kinetra::StandardInput"},
            {"type": "Kinetra::Gravity"},
            {"type": "Kinetra::BaseCollisions"},
            {"type": "Kinetra::Character", "fields": {
                "input": {"ref": 3},
                "feetColliders": [ray(-half_w + 0.1, -half_h), ray(0, -half_h), ray(half_w - 0.1, -half_h)],
                "leftColliders": [ray(-half_w, y) for y in (-half_h + 0.3, 0, half_h - 0.3)],
                "rightColliders": [ray(half_w, y) for y in (-half_h + 0.3, 0, half_h - 0.3)],
                "headColliders": [ray(-half_w + 0.1, half_h), ray(half_w - 0.1, half_h)],
            }},
            {"type": "Kinetra::GroundMovement", "fields": {
                "movementType": "GroundMovement_Digital", "movementData": [{"floatValue": 4}]}},
            {"type": "Kinetra::AirMovement", "fields": {
                "movementType": "AirMovement_Variable",
                "movementData": [{"floatValue": v} for v in (4, 0.75, 2.5, 0.25, 1.5, 0.1)] + [{}, {}]}},
        ],
        "children": [{
            "name": "Sprite", "position": [0, -half_h, 0], "scale": [1.6, 1.6, 1],
            "components": [
                {"type": "Host::SpriteRenderer", "fields": {"sprite": "sample/sprites/hero_0", "sortingOrder": 5}},
                {"type": "Host::Animator", "fields": {"controller": "sample/demo_hero"}},
                {"type": "Kinetra::RovantAnimationBridge_2D"},
                {"type": "Kinetra::EngraSpriteDirectionFacer"},
            ],
        }],
    }
    objects.append(character)
    out_dir.mkdir(parents=True, exist_ok=True)
    out = out_dir / "CharacterDemo.scene.json"
    out.write_text(json.dumps({"objects": objects}, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
