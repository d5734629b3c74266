#!/usr/bin/env python3
"""Reruns every tools/make_*.py into a scratch assets folder and compares each file it writes,
byte for byte, with the committed one under assets/; and checks that every file under assets/
is either made by a tool or named hand-written in docs/assets.md.

Fails naming each stale or missing file with the tool that makes it. Standard library only."""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOLS = ROOT / "tools"
ASSETS = ROOT / "assets"
DOC = ROOT / "docs" / "assets.md"
# Generators that read what others write: each runs after the ones it reads from.
READS_FROM = {"make_level.py": ("make_item_art.py", "make_object_art.py")}


def run_order(tools):
    order, seen = [], set()

    def visit(tool):
        if tool in seen:
            return
        seen.add(tool)
        for dep in READS_FROM.get(tool, ()):
            if dep not in tools:
                sys.exit(f"{tool} reads from {dep}, which is not in tools/")
            visit(dep)
        order.append(tool)

    for tool in tools:
        visit(tool)
    return order


def snapshot(folder):
    """Each file under folder with its modification time and size, to tell what a run wrote."""
    return {p.relative_to(folder).as_posix(): (p.stat().st_mtime_ns, p.stat().st_size)
            for p in folder.rglob("*") if p.is_file()}


def regenerate(out):
    """Runs the tools into out; returns ({relative path: tool}, [problems], [failed tools])."""
    made, problems, failed = {}, [], []
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")  # no caches left in tools/
    tools = sorted(p.name for p in TOOLS.glob("make_*.py"))
    for tool in run_order(tools):
        before = snapshot(out)
        # From another folder, so a tool that depends on the working folder shows up here.
        run = subprocess.run([sys.executable, str(TOOLS / tool), "--out", str(out)], cwd=out.parent,
                             env=env, capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f"tools/{tool} failed ({run.returncode}):\n{run.stderr.strip()}")
            failed.append(tool)
            continue
        wrote = [f for f, stamp in snapshot(out).items() if before.get(f) != stamp]
        if not wrote:
            problems.append(f"tools/{tool} wrote nothing into --out {out}")
        for f in wrote:
            if f in made:
                problems.append(f"assets/{f} is written by both tools/{made[f]} and tools/{tool}")
            made[f] = tool
    return made, problems, failed


def compare(out, made):
    problems = []
    for f, tool in sorted(made.items()):
        committed = ASSETS / f
        if not committed.is_file():
            problems.append(f"missing: assets/{f} (made by tools/{tool}; not committed)")
        elif committed.read_bytes() != (out / f).read_bytes():
            problems.append(f"stale: assets/{f} differs from what tools/{tool} makes now")
    return problems


def hand_written():
    """The paths and globs named in docs/assets.md's "Hand-written" section."""
    if not DOC.is_file():
        return None
    section = re.search(r"^## Hand-written\n(.*?)(?=^## |\Z)", DOC.read_text(), re.M | re.S)
    if not section:
        return None
    return re.findall(r"`assets/([^`]+)`", section.group(1))


def coverage(made):
    patterns = hand_written()
    if patterns is None:
        return [f"{DOC.relative_to(ROOT)} has no \"## Hand-written\" section"]
    listed = {p.relative_to(ASSETS).as_posix() for pattern in patterns for p in ASSETS.glob(pattern) if p.is_file()}
    problems = [f"docs/assets.md names {f} hand-written, but tools/{made[f]} makes it"
                for f in sorted(listed & made.keys())]
    for f in sorted(snapshot(ASSETS)):
        if f not in made and f not in listed:
            problems.append(f"assets/{f} is made by no tool and not named hand-written in docs/assets.md")
    return problems


def main():
    with tempfile.TemporaryDirectory(prefix="torvik-assets-") as tmp:
        out = pathlib.Path(tmp) / "assets"
        out.mkdir()
        made, problems, failed = regenerate(out)
        problems += compare(out, made)
    # What a failed tool did not write would show up as made by no tool.
    if not failed:
        problems += coverage(made)
    for p in problems:
        print(p)
    tools = sorted(set(made.values()))
    print(f"{len(made)} generated files from {len(tools)} tools checked against assets/")
    if problems:
        print("Regenerate with the tools named (python3 tools/<tool>) and commit the results, "
              "or fix the tool.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
