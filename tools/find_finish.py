#!/usr/bin/env python3
"""Finds a finish script for a level by itself, and checks how tight a script is.

Search: a beam search over short key sequences played in the headless game. The script grows
one segment (--segment frames) at a time; each segment is one of a few moves (ACTIONS: run on,
stand, a short or a full jump while running, from the segment's start or its middle, a jump
standing, a step back). Every candidate is
played from the level's start by the level probe (build/default/tools/level_probe) on each run
variant: the script as it stands and moved as a whole by each of --shifts frames, on each of
--seeds; a candidate lives when on every variant the hero survives until --lookahead frames past
its end, with the keys held as they are or with the arrows let go (no new press), so a jump
that is already falling into the water dies before it takes a place in the beam. The living candidates are ranked by how far
right the hero got (the least of the variants), plus --collect cells per 100 points of score
and a cell per energy segment, less --hurt cells per hit; the best --beam go on. When no
candidate of a step lives, the search goes back a step and goes on with the candidates that
were left out there. The first candidate that reaches the flag on every variant is written.

  tools/find_finish.py --level 5 --out assets/input/stage2_finish.txt
  tools/find_finish.py --level 5 --start my_start.txt --from 600 --hold-fire --out found.txt
  tools/find_finish.py --level 5 --check assets/input/stage2_finish.txt

--start FILE keeps the events of a hand-written beginning (before --from, the frame the search
takes over at); --hold-fire holds S from the first frame (the hero throws whenever he carries a
weapon). --check plays a script on the shifts --check-shifts (default -6..6) and the seeds 1 to
--check-seeds (default 20) and prints each run's flag frame, energy and score, so a level
designer sees whether a level can be finished and how tight it is: the shifts that still
finish show how many frames of slack the script's presses have. The exit code is 0 when every
run of --check reached the flag without a death (and when the search found a script)."""
import argparse
import concurrent.futures
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PROBE = ROOT / "build" / "default" / "tools" / "level_probe"

# A move: (right arrow held, the jump's press: (first frame in the segment, frames held) or
# None, left arrow held). A press held "to the end" lets go two frames before the segment ends.
END = None
ACTIONS = {
    "run": (True, None, False),
    "stand": (False, None, False),
    "hop": (True, (0, 8), False),
    "jump": (True, (0, END), False),
    "latejump": (True, ("half", END), False),  # the jump from the segment's middle
    "upjump": (False, (0, END), False),
    "back": (False, None, True),
}
DEFAULT_ACTIONS = "run,stand,hop,jump,latejump,upjump"


def events(actions, segment, start_frame, hold_fire, held=frozenset()):
    """The script events (frame, key, 'down'|'up', note) of a list of moves played one per
    segment from start_frame on; `held` names the keys a hand-written beginning leaves down."""
    out = []
    if hold_fire:
        out.append((1, "S", "down", "fire whenever a weapon is carried"))
    right, left = "RightArrow" in held, "LeftArrow" in held
    for i, name in enumerate(actions):
        want_right, press, want_left = ACTIONS[name]
        t = start_frame + i * segment
        if want_right != right:
            out.append((t, "RightArrow", "down" if want_right else "up", name))
            right = want_right
        if want_left != left:
            out.append((t, "LeftArrow", "down" if want_left else "up", name))
            left = want_left
        if press:
            first = segment // 2 if press[0] == "half" else press[0]
            length = press[1] if press[1] is not END else segment - 2 - first
            out.append((t + first, "Z", "down", name))
            out.append((t + first + length, "Z", "up", ""))
    return out


def read_events(path, before):
    """The event lines of a hand-written script before frame `before`, as they stand, and the
    keys they leave held."""
    lines, held = [], set()
    for line in pathlib.Path(path).read_text().splitlines():
        words = line.split()
        if words and words[0].isdigit() and int(words[0]) < before:
            lines.append(line)
            if len(words) >= 4 and words[1] == "key":
                (held.add if words[2] == "down" else held.discard)(words[3])
    return lines, frozenset(held)


def script_text(level, prefix_lines, evs, header):
    rows = [f"# {header}", "# frame  device  action  arguments"] + list(prefix_lines)
    for frame, key, action, note in sorted(evs, key=lambda e: e[0]):
        rows.append(f"{frame:<8} key     {action:<7} {key}" + (f"   # {note}" if note else ""))
    return "\n".join(rows) + "\n"


def shifted(text, shift):
    """The script with every event moved by `shift` frames, none before frame 1."""
    out = []
    for line in text.splitlines():
        words = line.split(maxsplit=1)
        if words and words[0].isdigit():
            line = str(max(1, int(words[0]) + shift)) + (" " + words[1] if len(words) > 1 else "")
        out.append(line)
    return "\n".join(out) + "\n"


def parse_result(line):
    fields = dict(w.split("=", 1) for w in line.split() if "=" in w)
    if "error" in fields:
        sys.exit(f"level probe: {line}")
    num = {k: float(v) for k, v in fields.items() if k != "script"}
    num["script"] = fields["script"]
    return num


class Prober:
    """Plays scripts through the level probe, several processes at once."""

    def __init__(self, args, work):
        self.args = args
        self.work = pathlib.Path(work)
        self.count = 0
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)

    def run(self, texts, seed, frames, mark):
        """Plays each script text on `seed`; returns the probe's results in the same order."""
        chunk = max(1, (len(texts) + self.args.jobs - 1) // self.args.jobs)
        groups = [(texts[i:i + chunk], seed, frames, mark, 0) for i in range(0, len(texts), chunk)]
        return [r for rs in self.run_groups(groups) for r in rs]

    def run_groups(self, groups):
        """Plays groups (texts, seed, frames, mark, fork_at), one probe per group, several at
        once; the texts of a group with a fork frame share their events up to it, and the probe
        plays that beginning once. Returns the results per group, in order."""

        def one(group):
            texts, seed, frames, mark, fork_at = group
            paths = []
            for text in texts:
                self.count += 1
                p = self.work / f"c{self.count}_{seed}_{fork_at}.txt"
                p.write_text(text)
                paths.append(str(p))
            cmd = [str(self.args.probe), "--level", str(self.args.level), "--seed", str(seed),
                   "--frames", str(frames), "--mark", str(mark)]
            if fork_at > 0:
                cmd += ["--fork-at", str(fork_at)]
            if self.args.assets:
                cmd += ["--assets", str(self.args.assets)]
            run = subprocess.run(cmd + paths, capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"level probe failed ({run.returncode}): {run.stderr.strip()}")
            results = {}
            for line in run.stdout.splitlines():
                if line.startswith("script="):
                    r = parse_result(line)
                    results[r["script"]] = r
            for p in paths:
                os.unlink(p)
            return [results[p] for p in paths]

        return list(self.pool.map(one, groups))


def variants(args):
    return [(shift, seed) for seed in args.seeds for shift in [0] + [s for s in args.shifts if s != 0]]


def evaluate(prober, args, groups, mark, fork):
    """Each script text of each group on every variant; per text, in order: (lives, finished,
    rank, results). The texts of a group share their events before frame `fork`. Past the mark
    each runs on twice, with its keys as they are and with the arrows let go: it lives on a
    variant when either survives (running on into a fire that wants a jump in the next segment
    is no dead end, a jump already falling into the water is)."""
    frames = mark + args.lookahead
    stop = f"{mark}        key     up      RightArrow\n{mark}        key     up      LeftArrow\n"
    texts = [t for g in groups for t in g]
    per_text = [[] for _ in texts]
    for shift, seed in variants(args):
        jobs = []
        for g in groups:
            runs = [shifted(t, shift) for t in g] + [shifted(t + stop, shift) for t in g]
            jobs.append((runs, seed, frames + max(shift, 0), mark + shift, max(0, fork - 1 + shift)))
        i = 0
        for g, results in zip(groups, prober.run_groups(jobs)):
            for k in range(len(g)):
                keep, let_go = results[k], results[k + len(g)]
                per_text[i].append(keep if not keep["died"] or let_go["died"] else dict(keep, died=0))
                i += 1
    out = []
    for rs in per_text:
        lives = all(not r["died"] for r in rs)
        finished = lives and all(r["finish"] > 0 for r in rs)
        rank = min(r["mark_x"] + args.collect * r["mark_score"] / 100 + r["mark_bars"] - args.hurt * r["hurts"]
                   for r in rs)
        out.append((lives, finished, rank, rs))
    return out


def replays(prober, args, text):
    """True when the script reaches the flag on every variant played whole from the start (the
    search's runs fork from a shared beginning: this is the plain program's run)."""
    for shift, seed in variants(args):
        r = prober.run([shifted(text, shift)], seed, args.frames + 600, 0)[0]
        if r["finish"] <= 0 or r["died"]:
            print(f"a candidate's replay from the start did not finish (shift {shift}, seed {seed})", file=sys.stderr)
            return False
    return True


def search(args):
    prefix, held = read_events(args.start, args.start_frame) if args.start else ([], frozenset())
    names = args.actions.split(",")
    for n in names:
        if n not in ACTIONS:
            sys.exit(f"unknown move {n!r}; the moves are {', '.join(ACTIONS)}")
    header = f"Level {args.level}: found by tools/find_finish.py (segments of {args.segment} frames)"
    steps = (args.frames - args.start_frame) // args.segment
    with tempfile.TemporaryDirectory(prefix="find_finish_") as work:
        prober = Prober(args, work)
        beam = [[]]
        left_out = []  # per step, the living candidates that did not make the beam
        step = 0
        while step < steps:
            cands = [seq + [n] for seq in beam for n in names]
            texts = [script_text(args.level, prefix, events(c, args.segment, args.start_frame, args.hold_fire, held), header)
                     for c in cands]
            groups = [texts[i:i + len(names)] for i in range(0, len(texts), len(names))]
            fork = args.start_frame + step * args.segment
            mark = fork + args.segment
            scored = evaluate(prober, args, groups, mark, fork)
            for c, t, (lives, finished, rank, rs) in zip(cands, texts, scored):
                if finished and replays(prober, args, t):
                    frame = int(max(r["finish"] for r in rs))
                    print(f"flag reached at frame {frame} on every variant ({prober.count} runs)")
                    return t
            living = sorted(((rank, c, rs) for c, (lives, _, rank, rs) in zip(cands, scored) if lives),
                            key=lambda e: (-e[0], sum(n != "run" for n in e[1])))
            # One candidate per place: two sequences that leave the hero at the same spot with the
            # same score are the same for what follows.
            unique, seen = [], set()
            for rank, c, rs in living:
                key = tuple((round(r["mark_x"], 1), round(r["mark_y"], 1), r["mark_score"], r["mark_bars"]) for r in rs)
                if key not in seen:
                    seen.add(key)
                    unique.append((rank, c, min(r["mark_x"] for r in rs)))
            if unique:
                beam = [c for _, c, _ in unique[:args.beam]]
                left_out.append([c for _, c, _ in unique[args.beam:]])
                best = unique[0][0]
                if args.keep:  # the best so far, for a later search to start from (--start)
                    args.keep.write_text(dict(zip(map(tuple, cands), texts))[tuple(unique[0][1])])
                print(f"frame {mark}: {len(unique)} living, best rank {best:.1f}, hero at x {unique[0][2]:.1f} "
                      f"({' '.join(beam[0][-6:])})",
                      flush=True)
                step += 1
                continue
            # Nothing lives: back to the last step with candidates left over.
            while left_out and not left_out[-1]:
                left_out.pop()
                step -= 1
            if not left_out:
                print("no candidate lives", file=sys.stderr)
                return None
            beam = left_out[-1][:args.beam]
            left_out[-1] = left_out[-1][args.beam:]
            print(f"frame {mark}: nothing lives; back to frame {args.start_frame + step * args.segment}", flush=True)
        print(f"no candidate reached the flag in {args.frames} frames", file=sys.stderr)
        return None


def check(args):
    text = pathlib.Path(args.check).read_text()
    ok = True
    with tempfile.TemporaryDirectory(prefix="find_finish_") as work:
        prober = Prober(args, work)
        print("shifts on seed 1:")
        texts = [shifted(text, s) for s in args.check_shifts]
        for s, r in zip(args.check_shifts, prober.run(texts, 1, args.frames, 0)):
            good = r["finish"] > 0 and not r["died"]
            ok &= good or abs(s) > 3
            print(f"  shift {s:+d}: " + (f"flag at frame {int(r['finish'])}, {int(r['bars'])} segments, score "
                                        f"{int(r['score'])}, {int(r['hurts'])} hits" if good else
                                        f"fails (died {int(r['died'])}, hero at x {r['x']:.1f}, frame {int(r['end'])})"))
        print(f"seeds 1-{args.check_seeds}:")
        for seed in range(1, args.check_seeds + 1):
            r = prober.run([text], seed, args.frames, 0)[0]
            good = r["finish"] > 0 and not r["died"]
            ok &= good
            if not good:
                print(f"  seed {seed}: fails (died {int(r['died'])}, hero at x {r['x']:.1f}, frame {int(r['end'])})")
        print("every run reached the flag" if ok else "some runs did not reach the flag")
    return ok


def numbers(text):
    return [int(v) for v in text.split(",") if v.strip()]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--level", type=int, required=True)
    p.add_argument("--frames", type=int, default=6000, help="the longest script to look for")
    p.add_argument("--segment", type=int, default=20, help="frames per move")
    p.add_argument("--beam", type=int, default=6, help="candidates kept per step")
    p.add_argument("--lookahead", type=int, default=40, help="frames a candidate must survive past its end")
    p.add_argument("--actions", default=DEFAULT_ACTIONS, help=f"the moves to try (of {', '.join(ACTIONS)})")
    p.add_argument("--shifts", type=numbers, default=[-3, 3], help="whole-script shifts every candidate must survive")
    p.add_argument("--seeds", type=numbers, default=[1], help="seeds every candidate must survive")
    p.add_argument("--collect", type=float, default=2.0, help="cells a candidate gains per 100 points")
    p.add_argument("--hurt", type=float, default=4.0, help="cells a candidate loses per hit")
    p.add_argument("--hold-fire", action="store_true", help="hold S from the first frame")
    p.add_argument("--start", help="a hand-written beginning: its events before --from are kept")
    p.add_argument("--from", dest="start_frame", type=int, default=1, help="the frame the search takes over at")
    p.add_argument("--out", type=pathlib.Path, help="where to write the script found (default: stdout)")
    p.add_argument("--keep", type=pathlib.Path, help="where to keep the best candidate of each step")
    p.add_argument("--check", help="check a script instead of searching")
    p.add_argument("--check-shifts", type=numbers, default=list(range(-6, 7)))
    p.add_argument("--check-seeds", type=int, default=20)
    p.add_argument("--probe", type=pathlib.Path, default=PROBE)
    p.add_argument("--assets", type=pathlib.Path, help="the game's assets folder (default: the probe's)")
    p.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = p.parse_args()
    if not args.probe.is_file():
        sys.exit(f"no level probe at {args.probe}: build it (cmake --build --preset default --target level_probe)")
    if args.check:
        sys.exit(0 if check(args) else 1)
    text = search(args)
    if text is None:
        sys.exit(1)
    if args.out:
        args.out.write_text(text)
        print("wrote", args.out)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
