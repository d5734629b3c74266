#!/usr/bin/env python3
"""What tools/make_level.py makes of the built-in Spinner, a hazard on a spinning arm: a small
level source written into a scratch folder, and the template the tool builds from it.
Standard library only."""
import math
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_level  # noqa: E402  (tools/ is not a package)

ROWS = """[rows]
......
..z...
......
H....F
######
"""


def template(legend):
    """The level built from ROWS with the given legend line for 'z'."""
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "Probe.level"
        src.write_text(ROWS + "[legend]\n" + legend + "\n[objects]\nlevel numberBars=8\n")
        return make_level.build(src, *make_level.parse(src))["objects"][0]


def spinner(legend):
    return next(c for c in template(legend)["children"] if c["name"] == "Spinner")


def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)


def turn(p, degrees):
    a = math.radians(degrees)
    return [p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a)]


def collider_centre(pivot, hazard, spun):
    """Where the hazard's collider centre lies in the world once the pivot has turned `spun`
    degrees from its start angle."""
    box = component(hazard, "Host::BoxCollider2D")["fields"]
    in_pivot = [a + b for a, b in zip(hazard["position"], turn(box.get("offset", [0, 0]), hazard["rotation"]))]
    world = turn(in_pivot, pivot["rotation"] + spun)
    return [pivot["position"][0] + world[0], pivot["position"][1] + world[1]]


class Spinner(unittest.TestCase):
    def test_the_hazard_circles_the_pivot_at_the_arms_length(self):
        # (legend, hazard's main component, arm, speed, start angle)
        cases = [
            ("z Spinner hazard=Fire", "InaminateFire", 2, 2, 0),
            ("z Spinner hazard=Rock arm=3 speed=-1.5 angle=90", "InaminateRock", 3, -1.5, 90),
        ]
        for legend, main, arm, speed, angle in cases:
            with self.subTest(legend=legend):
                pivot = spinner(legend)
                # The pivot stands at the cell's centre (column 2, the fourth row from the bottom).
                self.assertEqual(pivot["position"][:2], [2.5, 3.5])
                self.assertEqual(pivot["rotation"], angle)
                self.assertEqual(component(pivot, "Rotate")["fields"]["speed"], speed)
                hazard = next(c for c in pivot["children"] if c["name"] != "Link")
                component(hazard, main)
                self.assertEqual(hazard["tag"], "Inaminate")
                for spun in (0, 90, 225):
                    want = [2.5 + arm * math.cos(math.radians(angle + spun)),
                            3.5 + arm * math.sin(math.radians(angle + spun))]
                    for got, w in zip(collider_centre(pivot, hazard, spun), want):
                        self.assertAlmostEqual(got, w, places=6)
                # It stands outward on the arm's end: its up points away from the pivot.
                self.assertEqual(hazard["rotation"], -90)
                links = [c for c in pivot["children"] if c["name"] == "Link"]
                self.assertEqual([link["position"][0] for link in links], [i * 0.5 for i in range(2 * arm)])
                self.assertTrue(all("Host::BoxCollider2D" not in str(link) for link in links), "links are only pictures")

    def test_other_words_override_the_hazards_fields(self):
        hazard = spinner("z Spinner hazard=Rock InaminateRock.score=70")["children"][-1]
        self.assertEqual(component(hazard, "InaminateRock")["fields"]["score"], 70)

    def test_a_spinner_without_a_hazard_or_with_a_bad_arm_stops_the_tool(self):
        for legend in ("z Spinner arm=2", "z Spinner hazard=Fire arm=0", "z Spinner hazard=Fire speed=fast",
                       "z Spinner hazard=NoSuchTemplate"):
            with self.subTest(legend=legend), self.assertRaises(SystemExit):
                template(legend)


if __name__ == "__main__":
    unittest.main()
