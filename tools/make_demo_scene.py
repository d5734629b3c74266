#!/usr/bin/env python3
"""Writes assets/scenes/<Name>.scene.json for every tools/demos/<Name>.demo: a one-screen level
drawn as rows of characters with a keyboard-driven framework character and the objects the
legend places. A demo file holds settings ("name value" lines), then "rows" and the rows, top
to bottom; lines starting with '#' before "rows" are comments.

Objects the legend knows are in PLACERS; a demo that needs a new kind adds a placer there."""
import json
import pathlib

import demo_character
from assets_out import parser
from layers import layer

DEMOS = pathlib.Path(__file__).resolve().parent / "demos"
HALF_HEIGHT = 5  # camera half-height; a demo is 10 rows high and 18 columns wide
COLUMNS = 18


def read_demo(path):
    settings, rows, in_rows = {}, [], False
    for line in path.read_text().splitlines():
        if in_rows:
            rows.append(line.ljust(COLUMNS)[:COLUMNS])
        elif line.strip() == "rows":
            in_rows = True
        elif line.strip() and not line.startswith("#"):
            name, value = line.split(None, 1)
            settings[name] = value.strip()
    if len(rows) != 2 * HALF_HEIGHT:
        raise SystemExit(f"{path.name}: a demo has {2 * HALF_HEIGHT} rows, not {len(rows)}")
    return settings, rows


def cell_to_world(rows, col, row):
    # row 0 is the top; the level's bottom-left corner sits at (-9, -5)
    return col - COLUMNS / 2 + 0.5, (len(rows) - 1 - row) - HALF_HEIGHT + 0.5


def ground_runs(row):
    c = 0
    while c < len(row):
        if row[c] == "#":
            end = c
            while end < len(row) and row[end] == "#":
                end += 1
            yield c, end - c
            c = end
        else:
            c += 1


def item(name, guid, sprite, item_class, item_type):
    """A collectable whose collected state is kept by guid."""
    return {
        "name": name, "layer": layer("Item"),
        "components": [
            {"type": "Host::BoxCollider2D", "fields": {"size": [0.6, 0.6], "isTrigger": True}},
            {"type": "Host::SpriteRenderer", "fields": {"sprite": sprite, "sortingOrder": 3}},
            {"type": "Kinetra::Item", "fields": {"itemClass": item_class, "type": item_type}},
            {"type": "Kinetra::PersistableObject", "fields": {"guid": guid, "implementation": 0}},
        ],
    }


# legend character -> (object name, maker of the object given its running number)
PLACERS = {
    "c": lambda n: item(f"Coin {n}", f"LevelStateDemo.coin.{n}", "game/items/ruby_ring", 1, "coin"),
    "k": lambda n: item(f"Key {n}", f"LevelStateDemo.key.{n}", "game/items/key", 8, "key"),
}


def character(start, settings):
    return {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": demo_character.components() + [
            {"type": "Kinetra::CharacterHealth", "fields": {
                "startingLives": 3, "maxLives": 3, "startingHealth": 1, "maxHealth": 1}},
            {"type": "Kinetra::ItemManager", "fields": {
                "loadOnStart": True, "saveOnChange": True,
                "collectibleItems": [{"type": "coin", "max": int(settings.get("coin_max", 5)), "startingCount": 0}]}},
        ],
        "children": [{
            # the body that touches item triggers, on a layer the character's rays do not see
            "name": "Body", "layer": layer("Ignore Raycast"),
            "components": [
                {"type": "Host::BoxCollider2D", "fields": {
                    "size": [2 * demo_character.HALF_WIDTH, 2 * demo_character.HALF_HEIGHT]}},
                {"type": "Kinetra::CharacterReference"},
            ],
        }, demo_character.sprite()],
    }


def build(settings, rows):
    # The managers come first, so that no object makes one on demand before them.
    timer = float(settings.get("timer", 120))
    objects = [
        {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Host::Camera",
                         "fields": {"orthographicSize": HALF_HEIGHT, "backgroundColor": [0.42, 0.68, 0.92, 1]}}]},
        {"name": "LevelManager", "components": [
            {"type": "Kinetra::LevelManager", "fields": {"loadOnAwake": True, "saveOnChange": True}}]},
        {"name": "PersistableObjectManager", "components": [
            {"type": "Kinetra::PersistableObjectManager", "fields": {"saveOnChange": True}}]},
        {"name": "TimeManager", "components": [
            {"type": "Kinetra::TimeManagerWithTimer", "fields": {"timeLimit": timer, "maxTime": timer}}]},
    ]
    start, counts, placed = (0, 0), {}, []
    for r, row in enumerate(rows):
        for c, w in ground_runs(row):
            x, y = cell_to_world(rows, c, r)
            top = r == 0 or rows[r - 1][c] != "#"
            objects.append({
                "name": "Ground", "position": [x + (w - 1) / 2, y, 0],
                "components": [
                    {"type": "Host::BoxCollider2D", "fields": {"size": [w, 1]}},
                    {"type": "Host::SpriteRenderer", "fields": {
                        "sprite": "sample/sprites/ground" if top else "sample/sprites/earth",
                        "drawMode": "tiled", "size": [w, 1]}},
                ],
            })
        for c, ch in enumerate(row):
            x, y = cell_to_world(rows, c, r)
            if ch == "H":
                start = (x, y - 0.5 + 0.8)  # feet on the bottom of the cell
            elif ch in PLACERS:
                counts[ch] = counts.get(ch, 0) + 1
                obj = PLACERS[ch](counts[ch])
                obj["position"] = [x, y, 0]
                placed.append(obj)
    objects.append({"name": "Start", "position": [start[0], start[1], 0], "components": [
        {"type": "Kinetra::RespawnPoint", "fields": {"isDefaultStartingPoint": True, "identifier": "Start"}}]})
    objects.append(character(start, settings))
    return objects + placed


def main():
    out_dir = parser(__doc__).parse_args().out / "scenes"
    out_dir.mkdir(parents=True, exist_ok=True)
    for demo in sorted(DEMOS.glob("*.demo")):
        settings, rows = read_demo(demo)
        out = out_dir / (demo.stem + ".scene.json")
        out.write_text(json.dumps({"objects": build(settings, rows)}, indent=1) + "\n")
        print("wrote", out)


if __name__ == "__main__":
    main()
