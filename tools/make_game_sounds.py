#!/usr/bin/env python3
"""Writes placeholder clips of the game's named sounds and music into assets/sounds/, and the
two templates that use them: the pooled one-shot player and a sound manager that lists every
clip (assets/resources/).

Run from anywhere: python3 tools/make_game_sounds.py [--out DIR]. The results are committed, so
the build never needs this script. Standard library only. Clips are 8-bit mono at 11025 Hz to stay small.
"""
import json
import math
import os
import wave

from assets_out import parser

ROOT = None  # the assets folder written into, set by main()
RATE = 11025


def write_wav(name, seconds, sample):
    frames = bytearray()
    count = int(seconds * RATE)
    for i in range(count):
        t = i / RATE
        fade = min(1.0, (count - i) / (0.01 * RATE))  # no click at the end
        v = max(-1.0, min(1.0, sample(t) * fade))
        frames.append(int(128 + v * 120))
    with wave.open(os.path.join(ROOT, "sounds", name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def tone(freq, decay=8.0, level=0.6):
    return lambda t: level * math.exp(-t * decay) * math.sin(2 * math.pi * freq * t)


def sweep(f0, f1, seconds, level=0.6):
    # Phase of a linear sweep from f0 to f1 over the clip.
    k = (f1 - f0) / seconds
    return lambda t: level * math.sin(2 * math.pi * (f0 * t + 0.5 * k * t * t))


def notes(freqs, step, level=0.5):
    def sample(t):
        n = min(int(t / step), len(freqs) - 1)
        local = t - n * step
        return level * math.exp(-local * 5) * math.sin(2 * math.pi * freqs[n] * t)
    return sample


def noise(seconds, decay=10.0, level=0.6):
    state = [12345]

    def sample(t):
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return level * math.exp(-t * decay) * (state[0] / 0x3FFFFFFF - 1.0)
    return sample


def music(melody, bass, beat):
    def sample(t):
        n = int(t / beat) % len(melody)
        local = t % beat
        env = min(1.0, local * 40) * math.exp(-local * 4)
        low = 0.15 * math.sin(2 * math.pi * bass[(n // 4) % len(bass)] * t)
        return 0.35 * env * math.sin(2 * math.pi * melody[n] * t) + low
    return sample


# Clip name -> (seconds, sample function). The names are the game's sound keys.
SOUNDS = {
    "click": (0.08, tone(1200, 50)),
    "button_click": (0.08, tone(900, 50)),
    "p_win": (0.9, notes([523.25, 659.25, 783.99, 1046.5], 0.2)),
    "p_lose": (0.9, notes([392.0, 349.23, 311.13, 261.63], 0.2)),
    "torvik_1up": (0.5, notes([659.25, 783.99, 1318.5, 1046.5, 1174.7, 1568.0], 0.08)),
    "torvik_area_clear": (0.8, notes([523.25, 587.33, 659.25, 783.99, 1046.5], 0.15)),
    "torvik_die": (0.7, sweep(700, 150, 0.7)),
    "torvik_die_c": (0.7, sweep(600, 120, 0.7, 0.5)),
    "torvik_enemy_die": (0.3, sweep(500, 80, 0.3)),
    "torvik_finish": (0.8, notes([783.99, 987.77, 1174.7, 1568.0], 0.2)),
    "torvik_finish_c": (0.8, notes([659.25, 830.61, 987.77, 1318.5], 0.2)),
    "torvik_fruit": (0.15, tone(1568, 20)),
    "torvik_fruit_c": (0.15, tone(1318.5, 20)),
    "torvik_gameover": (1.0, notes([392.0, 369.99, 349.23, 329.63, 293.66], 0.2)),
    "torvik_item": (0.3, sweep(400, 1600, 0.3, 0.5)),
    "torvik_jump": (0.2, sweep(300, 900, 0.2, 0.5)),
    "torvik_jump_c": (0.2, sweep(250, 750, 0.2, 0.5)),
    "torvik_jumppop": (0.25, sweep(200, 1200, 0.25, 0.5)),
    "torvik_shoot": (0.12, noise(0.12, 25)),
    "torvik_shoot_c": (0.12, sweep(1000, 300, 0.12, 0.4)),
    "torvik_stone": (0.25, noise(0.25, 15)),
}

MUSIC = {
    "music_menu_all": (2.0, music([523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46],
                                   [130.81, 146.83], 0.25)),
    "music_all": (2.0, music([392.0, 440.0, 493.88, 587.33, 493.88, 440.0, 392.0, 329.63],
                              [98.0, 110.0], 0.25)),
    "music_title": (2.0, music([329.63, 392.0, 440.0, 392.0, 349.23, 329.63, 293.66, 261.63],
                                [82.41, 87.31], 0.25)),
}


def write_json(path, document):
    with open(path, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def main():
    global ROOT
    ROOT = str(parser(__doc__).parse_args().out)
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "resources"), exist_ok=True)
    for name, (seconds, sample) in list(SOUNDS.items()) + list(MUSIC.items()):
        write_wav(name, seconds, sample)
    write_json(os.path.join(ROOT, "resources", "sound_pool.template.json"), {"objects": [{
        "id": 1, "name": "sound_pool",
        "components": [{"id": 2, "type": "Host::AudioSource", "fields": {"loop": False, "volume": 1}}],
    }]})
    write_json(os.path.join(ROOT, "resources", "SoundManager.template.json"), {"objects": [{
        "id": 1, "name": "SoundManager",
        "components": [{"id": 2, "type": "Pelmora::SoundManager", "fields": {
            "musics": ["sounds/" + n for n in MUSIC],
            "sounds": ["sounds/" + n for n in SOUNDS],
        }}],
    }]})


if __name__ == "__main__":
    main()
