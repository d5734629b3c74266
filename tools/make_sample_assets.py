#!/usr/bin/env python3
"""Draws the presentation sample's sprite atlas and sounds into assets/sample/.

Run from anywhere: python3 tools/make_sample_assets.py [--out DIR]. The results are committed,
so the build never needs this script. Only the standard library is used (PNG and WAV writers below).
"""
import json
import math
import os
import struct
import wave
import zlib

from assets_out import parser

ROOT = None  # assets/sample in the folder written into, set below
W, H = 256, 128


def png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = bytearray(w * h * 4)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.p[i:i + 4] = bytes(c)

    def rect(self, x0, y0, w, h, c):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.put(x, y, c)

    def disc(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if rx > 0 and ry > 0 and ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(x, y, c)


def rgb(hexcode, a=255):
    return (int(hexcode[0:2], 16), int(hexcode[2:4], 16), int(hexcode[4:6], 16), a)


def draw_atlas():
    c = Canvas(W, H)
    sprites = []

    def sprite(name, x, y, w, h, pivot=(0.5, 0.5)):
        sprites.append({"name": name, "rect": [x, y, w, h], "pivot": list(pivot)})

    # Ground tile: grass over earth.
    c.rect(0, 0, 32, 32, rgb("8d5524"))
    for i, (x, y) in enumerate([(5, 14), (20, 20), (11, 26), (26, 11), (3, 28), (17, 9)]):
        c.rect(x, y, 2, 2, rgb("6d3f1a" if i % 2 else "a66a3a"))
    c.rect(0, 0, 32, 7, rgb("4caf50"))
    c.rect(0, 7, 32, 2, rgb("2e7d32"))
    sprite("ground", 0, 0, 32, 32)

    # Earth tile: what lies under the ground row.
    c.rect(0, 96, 32, 32, rgb("8d5524"))
    for i, (x, y) in enumerate([(7, 4), (22, 14), (12, 22), (27, 27), (3, 15), (17, 5)]):
        c.rect(x, 96 + y, 2, 2, rgb("6d3f1a" if i % 2 else "a66a3a"))
    sprite("earth", 0, 96, 32, 32)

    # Hero: four running frames, feet at the bottom edge.
    legs = [(-4, 4), (-2, 2), (4, -4), (2, -2)]
    for f, (l, r) in enumerate(legs):
        ox = 32 + f * 32
        c.rect(ox + 12 + l, 24, 4, 8, rgb("283593"))
        c.rect(ox + 16 + r, 24, 4, 8, rgb("283593"))
        c.rect(ox + 9, 13, 14, 12, rgb("ff7043"))
        c.disc(ox + 16, 8, 6.5, 6.5, rgb("ffcc80"))
        c.rect(ox + 18, 6, 2, 3, rgb("212121"))
        c.rect(ox + 8, 2, 16, 3, rgb("6d4c41"))
        sprite("hero_%d" % f, ox, 0, 32, 32, (0.5, 0.0))

    # Coin: four frames of a turn.
    for f, rx in enumerate([7.5, 5, 2, 5]):
        ox = 160 + f * 16
        c.disc(ox + 8, 8, rx, 7.5, rgb("f9a825"))
        c.disc(ox + 8, 8, max(rx - 2, 0.8), 5.5, rgb("ffd54f"))
        sprite("coin_%d" % f, ox, 0, 16, 16)

    # Spark: a soft dot for particles.
    for y in range(8):
        for x in range(8):
            d = math.hypot(x + 0.5 - 4, y + 0.5 - 4) / 4
            if d < 1:
                c.put(224 + x, y, (255, 255, 255, int(255 * (1 - d) ** 0.7)))
    sprite("spark", 224, 0, 8, 8)

    # Platform: a stone slab.
    c.rect(0, 32, 64, 16, rgb("546e7a"))
    c.rect(2, 34, 60, 12, rgb("90a4ae"))
    for x in (16, 32, 48):
        c.rect(x, 34, 2, 12, rgb("607d8b"))
    sprite("platform", 0, 32, 64, 16)

    # Button: a rounded blue plate.
    bx, by, bw, bh, rad = 64, 32, 160, 56, 12
    for y in range(bh):
        for x in range(bw):
            cx = min(max(x, rad), bw - 1 - rad)
            cy = min(max(y, rad), bh - 1 - rad)
            d = math.hypot(x - cx, y - cy)
            if d <= rad:
                edge = d > rad - 3 or y >= bh - 5
                c.put(bx + x, by + y, rgb("0d47a1" if edge else "1e88e5"))
    sprite("button", bx, by, bw, bh)

    png(os.path.join(ROOT, "sprites.png"), W, H, c.p)
    atlas = {
        "image": "sprites.png",
        "pixelsPerUnit": 32,
        "sprites": sprites,
        "clips": [
            {"name": "hero_idle", "frames": ["hero_0"], "frameTime": 0.5, "loop": True},
            {"name": "hero_run", "frames": ["hero_0", "hero_1", "hero_2", "hero_3"], "frameTime": 0.1, "loop": True},
            {"name": "coin_spin", "frames": ["coin_0", "coin_1", "coin_2", "coin_3"], "frameTime": 0.12, "loop": True},
            {"name": "coin_flash", "frames": ["coin_0", "coin_2", "coin_0"], "frameTime": 0.1, "loop": False},
        ],
    }
    with open(os.path.join(ROOT, "sprites.atlas.json"), "w") as f:
        json.dump(atlas, f, indent=2)
        f.write("\n")


def wav(path, seconds, sample):
    rate = 22050
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames += struct.pack("<h", int(v * 32000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def make_sounds():
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    notes = [261.63, 329.63, 392.0, 523.25, 392.0, 329.63, 293.66, 349.23]

    def music(t):
        n = int(t / 0.25) % len(notes)
        local = t % 0.25
        env = min(1.0, local * 40) * math.exp(-local * 6)
        bass = 0.15 * math.sin(2 * math.pi * notes[(n // 4) * 4] / 2 * t)
        return 0.3 * env * math.sin(2 * math.pi * notes[n] * t) + bass

    wav(os.path.join(ROOT, "sounds", "music.wav"), 2.0, music)
    wav(os.path.join(ROOT, "sounds", "click.wav"), 0.08, lambda t: 0.5 * math.exp(-t * 50) * math.sin(2 * math.pi * 1200 * t))


if __name__ == "__main__":
    ROOT = str(parser(__doc__).parse_args().out / "sample")
    os.makedirs(ROOT, exist_ok=True)
    draw_atlas()
    make_sounds()
