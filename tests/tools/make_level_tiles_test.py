#!/usr/bin/env python3
"""The level tool's ground tiles: the level line's Tiles=THEME draws the ground's top cells with
ground_THEME and the cells under them with earth_THEME; without it, grass and earth; every
level's theme is drawn in the stage atlas. Standard library only."""
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import make_level  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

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

    def test_every_levels_theme_is_drawn_in_the_stage_atlas(self):
        atlas = json.loads((ROOT / "assets/game/sprites.atlas.json").read_text())
        drawn = {sprite["name"] for sprite in atlas["sprites"]}
        for src in sorted((ROOT / "tools/levels").glob("*.level")):
            top, inner = make_level.ground_tiles(make_level.parse(src)[-1])
            with self.subTest(level=src.name):
                self.assertIn(top, drawn)
                self.assertIn(inner, drawn)


if __name__ == "__main__":
    unittest.main()
