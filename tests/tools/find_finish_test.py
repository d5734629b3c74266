#!/usr/bin/env python3
"""The finish-script search (tools/find_finish.py) on world 1's first level, through the level
probe of the build: usage find_finish_test.py PROBE.

- a script's events move as a whole, none before frame 1, the rest of its lines as they stand;
- moves turn into the key events a script holds;
- --check passes the committed finish script and fails the script that falls into the water;
- the search, given the finish script's beginning, finds the rest of the way to the flag, and
  the script it writes finishes when the probe plays it again.
Standard library only."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "find_finish.py"
INPUT = ROOT / "assets" / "input"
sys.path.insert(0, str(ROOT / "tools"))
import find_finish  # noqa: E402

PROBE = None


def tool(*args):
    return subprocess.run([sys.executable, str(TOOL), "--probe", PROBE, *args], capture_output=True, text=True)


class Scripts(unittest.TestCase):
    def test_shifts_move_every_event_and_keep_the_rest(self):
        text = "# a comment\n1 key down RightArrow # go\n10 key down Z\n\n"
        for shift, frames in ((0, ["1", "10"]), (3, ["4", "13"]), (-3, ["1", "7"]), (-20, ["1", "1"])):
            with self.subTest(shift=shift):
                lines = find_finish.shifted(text, shift).splitlines()
                self.assertEqual(lines[0], "# a comment")
                self.assertEqual([l.split()[0] for l in lines[1:3]], frames)
                self.assertTrue(lines[1].endswith("# go"))

    def test_moves_become_held_keys(self):
        cases = [
            (["run", "run"], [(1, "RightArrow", "down")]),
            (["run", "stand"], [(1, "RightArrow", "down"), (21, "RightArrow", "up")]),
            (["hop"], [(1, "RightArrow", "down"), (1, "Z", "down"), (9, "Z", "up")]),
            (["stand", "upjump"], [(21, "Z", "down"), (39, "Z", "up")]),
            (["latejump"], [(1, "RightArrow", "down"), (11, "Z", "down"), (19, "Z", "up")]),
            (["back", "run"], [(1, "LeftArrow", "down"), (21, "RightArrow", "down"), (21, "LeftArrow", "up")]),
        ]
        for moves, want in cases:
            with self.subTest(moves=moves):
                got = [(f, k, a) for f, k, a, _ in find_finish.events(moves, 20, 1, False)]
                self.assertEqual(sorted(got), sorted(want))
        fire = find_finish.events(["stand"], 20, 1, True)
        self.assertEqual([(f, k, a) for f, k, a, _ in fire], [(1, "S", "down")])


class Check(unittest.TestCase):
    def test_the_committed_finish_script_passes_and_the_fall_fails(self):
        for script, passes in (("stage1_1_finish.txt", True), ("stage1_1_fall.txt", False)):
            with self.subTest(script=script):
                run = tool("--level", "1", "--frames", "3100", "--check-seeds", "3", "--check-shifts=-3,0,3",
                           "--check", str(INPUT / script))
                self.assertEqual(run.returncode == 0, passes, run.stdout + run.stderr)
                if passes:
                    self.assertIn("shift +0: flag at frame", run.stdout)
                else:
                    self.assertIn("fails", run.stdout)


class Search(unittest.TestCase):
    def test_from_the_finish_scripts_beginning_the_search_reaches_the_flag(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "found.txt"
            # Past the last water and the rock, before the fire and the flag (x 160 to 167).
            run = tool("--level", "1", "--start", str(INPUT / "stage1_1_finish.txt"), "--from", "2700",
                       "--frames", "3000", "--beam", "2", "--out", str(out))
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            text = out.read_text()
            self.assertIn("1        key     down    RightArrow", text)
            replay = subprocess.run([PROBE, "--level", "1", "--frames", "3400", str(out)], capture_output=True,
                                    text=True)
            result = find_finish.parse_result(replay.stdout.strip())
            self.assertGreater(result["finish"], 2700, replay.stdout)
            self.assertEqual(result["won"], 1, replay.stdout)
            self.assertEqual(result["died"], 0, replay.stdout)


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
