#!/usr/bin/env python3
"""The level tool's ground tiles: the level line's Tiles=THEME draws the ground's top cells with
ground_THEME and the cells under them with earth_THEME; without it, grass and earth. Standard
library only."""
import json
import pathlib
import re
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import make_level  # noqa: E402

ROWS = "[rows]\nH....F\n######\n######\n"


def ground_sprites(level_line):
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "Tiny.level"
        src.write_text(ROWS + "[objects]\n" + level_line + "\n")
        doc = make_level.build(src, *make_level.parse(src))
    sprites = []
    for child in doc["objects"][0]["children"]:
        if child["name"] == "Ground":
            sprites += [c["fields"]["sprite"] for c in child["components"] if c["type"] == "Host::SpriteRenderer"]
    return sprites


class GroundTiles(unittest.TestCase):
    def test_the_theme_picks_the_top_and_inner_tiles(self):
        cases = [
            ("level numberBars=9 Bg=Sea MusicType=Sea Tiles=sea", ["game/sprites/ground_sea", "game/sprites/earth_sea"]),
            ("level numberBars=9 Bg=Sea MusicType=Sea", ["game/sprites/ground", "game/sprites/earth"]),
        ]
        for line, want in cases:
            with self.subTest(line=line):
                self.assertEqual(ground_sprites(line), want)

    def test_every_theme_a_level_names_is_in_the_atlas(self):
        root = pathlib.Path(__file__).resolve().parents[2]
        atlas = json.loads((root / "assets" / "game" / "sprites.atlas.json").read_text())
        drawn = {s["name"] for s in atlas["sprites"]}
        for src in sorted((root / "tools" / "levels").glob("*.level")):
            for theme in re.findall(r"\bTiles=(\w+)", src.read_text()):
                with self.subTest(level=src.name, theme=theme):
                    self.assertLessEqual({"ground_" + theme, "earth_" + theme}, drawn)


if __name__ == "__main__":
    unittest.main()
