#!/usr/bin/env python3
"""The app played with a real mouse (and the arrow key for walking) in a window on a virtual
display: menu -> map -> level 1 -> pause -> Menu -> map -> level 1 -> walk into the water ->
watch the video on the continue popup -> the level again -> walk into the water -> the countdown
ends -> lose popup -> Menu -> map with one life less.

    mouse_under_xvfb_test.py <torvik>

Needs xvfb-run and xdotool (exit code 77, a skip, without them). Every click waits for the log
line of the screen it is meant for, so the run does not depend on the machine's speed. Screen
positions are those of the 1280x720 canvas with y up, as in the input scripts; the window's own
size is read and scaled to.
"""
import os
import queue
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
CANVAS = (1280, 720)


class Run:
    def __init__(self, program, data_dir):
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        self.proc = subprocess.Popen(
            [program, "--data-dir", data_dir, "--seed", "1"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        self.lines = queue.Queue()
        self.log = []
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None
        self.size = CANVAS
        self.db = os.path.join(data_dir, "settings.db")

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, text, seconds=20.0, after=0):
        """Waits for a log line holding `text` among the lines from index `after` on; returns the
        index past it."""
        deadline = time.monotonic() + seconds
        i = after
        while True:
            while i < len(self.log):
                if text in self.log[i]:
                    return i + 1
                i += 1
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None and self.lines.empty():
                raise AssertionError(f"no log line with {text!r} in {seconds} s; log:\n" + "\n".join(self.log))
            try:
                self.log.append(self.lines.get(timeout=min(left, 0.2)))
            except queue.Empty:
                pass

    def wait_for_stored(self, key, value, seconds=20.0):
        """Waits until the data folder's settings.db holds `value` under `key` (the game commits
        at the end of each frame, in WAL mode, so it can be read while the game runs)."""
        deadline = time.monotonic() + seconds
        seen = None
        while time.monotonic() < deadline:
            try:
                with sqlite3.connect(f"file:{self.db}?mode=ro", uri=True, timeout=1) as db:
                    row = db.execute("SELECT value FROM settings WHERE key = ?", (key,)).fetchone()
                seen = row[0] if row else None
                if seen == value:
                    return
            except sqlite3.Error:
                pass
            time.sleep(0.1)
        raise AssertionError(f"stored {key} is {seen!r}, not {value!r}, after {seconds} s")

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout

    def find_window(self):
        ids = self.xdo("search", "--sync", "--onlyvisible", "--pid", str(self.proc.pid)).split()
        self.window = ids[0]
        geometry = self.xdo("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.size = (int(values["WIDTH"]), int(values["HEIGHT"]))

    def click(self, x, y):
        wx = round(x * self.size[0] / CANVAS[0])
        wy = round((CANVAS[1] - y) * self.size[1] / CANVAS[1])
        self.xdo("mousemove", "--window", self.window, str(wx), str(wy))
        time.sleep(0.1)
        self.xdo("mousedown", "1")
        time.sleep(0.1)
        self.xdo("mouseup", "1")

    def hold_key(self, key, until, after):
        self.xdo("keydown", "--window", self.window, key)
        try:
            return self.wait_for(until, 30.0, after)
        finally:
            self.xdo("keyup", "--window", self.window, key)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGINT)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        while not self.lines.empty():
            self.log.append(self.lines.get())
        return self.proc.returncode


def play(program, data_dir):
    run = Run(program, data_dir)
    try:
        at = run.wait_for("Window opened")
        at = run.wait_for("HandleRewardedAdLoaded", after=at)
        run.find_window()
        time.sleep(0.5)

        run.click(640, 320)  # the menu's Play
        at = run.wait_for("Map: Stage 0/33, Life 10", after=at)
        time.sleep(0.5)
        run.click(640, 115)  # the map's Play
        at = run.wait_for("ShellCalls: ShowBanner ''", after=at)
        time.sleep(1.0)
        run.click(1220, 554)  # pause
        time.sleep(1.0)
        run.click(860, 200)  # the pause popup's Menu
        at = run.wait_for("Map: Stage 0/33, Life 10", after=at)

        time.sleep(0.5)
        run.click(640, 115)
        at = run.wait_for("ShellCalls: ShowBanner ''", after=at)
        time.sleep(0.5)
        at = run.hold_key("Right", "ShellCalls: ShowSaveLifePopup", at)
        time.sleep(0.8)
        run.click(490, 210)  # Watch video: the stand-in's video earns after its countdown
        at = run.wait_for("ShellCalls: ShowBanner ''", after=at)
        run.wait_for_stored("h_life", 10, 2.0)  # the video kept the life

        time.sleep(0.5)
        at = run.hold_key("Right", "ShellCalls: ShowSaveLifePopup", at)
        run.wait_for_stored("h_life", 9)  # the countdown ended: one life spent, the lose popup up
        time.sleep(0.8)
        run.click(500, 210)  # the lose popup's Menu
        at = run.wait_for("Map: Stage 0/33, Life 9", after=at)
    finally:
        code = run.stop()
    if code != 0:
        raise AssertionError(f"exit code {code}; log:\n" + "\n".join(run.log))
    return run.log


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
        print("xvfb-run or xdotool is not installed: skipped")
        return SKIP
    if not os.environ.get("TORVIK_IN_XVFB"):
        # Again inside a virtual display of its own, so the program and xdotool share it.
        env = dict(os.environ, TORVIK_IN_XVFB="1")
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
                                sys.executable, *sys.argv], env=env)
    data_dir = tempfile.mkdtemp(prefix="torvik_mouse_")
    try:
        log = play(sys.argv[1], data_dir)
    except AssertionError as e:
        print(e)
        return 1
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    print("\n".join(line for line in log if "Map:" in line or "ShellCalls:" in line))
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
