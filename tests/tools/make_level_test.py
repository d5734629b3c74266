#!/usr/bin/env python3
"""What tools/make_level.py makes of a small level source: the ground and water sprites of the
tile set its `level` line names, and the camera path switch (the built-in ChangePath). Each case
writes a source into a scratch folder and reads the template the tool builds from it.
Standard library only."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_level  # noqa: E402  (tools/ is not a package)

ROWS = """[rows]
..c...
..H.F.
##~~##
######
"""


def template(level_line, legend="c ChangePath left=0 right=2"):
    """The level template built from ROWS with the given `level` line and legend."""
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "Probe.level"
        src.write_text(ROWS + "[legend]\n" + legend + "\n[objects]\n" + level_line + "\n")
        return make_level.build(src, *make_level.parse(src))["objects"][0]


def sprites(level, name):
    """The sprite of each child called `name`, left to right."""
    kids = sorted((c for c in level["children"] if c["name"] == name), key=lambda c: c["position"][0])
    return [next(k["fields"]["sprite"] for k in c["components"] if k["type"] == "Host::SpriteRenderer") for c in kids]


class TileSets(unittest.TestCase):
    def test_the_level_line_picks_the_ground_and_water_sprites(self):
        cases = [
            ("level numberBars=8", "ground", "earth", "water"),
            ("level numberBars=8 Tiles=cave", "cave_ground", "cave_earth", "cave_water"),
        ]
        for line, top, below, water in cases:
            with self.subTest(line=line):
                level = template(line)
                # The top row's pieces either side of the water, then the full row under them.
                self.assertEqual(sprites(level, "Ground"),
                                 ["game/sprites/" + s for s in (top, below, top)])
                self.assertEqual(sprites(level, "AreaDeath"), ["game/sprites/" + water])

    def test_an_unknown_tile_set_stops_the_tool_naming_it(self):
        with contextlib.redirect_stderr(io.StringIO()), self.assertRaises(SystemExit) as stop:
            template("level Tiles=lava")
        self.assertIn("'lava'", str(stop.exception.code))


class ChangePath(unittest.TestCase):
    def test_the_area_switches_the_camera_by_the_side_the_hero_leaves_on(self):
        level = template("level numberBars=8")
        area = next(c for c in level["children"] if c["name"] == "ChangePath")
        switch = next(k for k in area["components"] if k["type"] == "CameraPath::TriggerChangePath")
        # PlayerSide: Left 0, Right 1; the switch acts when the hero leaves the area.
        self.assertEqual(switch["fields"]["pathOptions"],
                         [{"playerSide": 1, "pathIndex": 2}, {"playerSide": 0, "pathIndex": 0}])
        self.assertEqual(area["layer"], make_level.TRIGGER_LAYER)
        box = next(k for k in area["components"] if k["type"] == "Host::BoxCollider2D")
        self.assertTrue(box["fields"]["isTrigger"])
        # It stands on the cell's bottom edge and reaches 12 cells up.
        self.assertEqual(area["position"][:2], [2.5, 3.0])
        self.assertEqual(box["fields"]["size"], [1, 12])


if __name__ == "__main__":
    unittest.main()
