#!/usr/bin/env python3
"""What tools/make_level.py makes of the built-in ChangePath, the camera path switch: a small
level source written into a scratch folder, and the template the tool builds from it.
Standard library only."""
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
