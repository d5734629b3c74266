#!/usr/bin/env python3
"""Writes assets/scenes/PhysicsDemo.scene.json from tools/demos/PhysicsDemo.physics: a one-screen
level drawn as rows of characters, with a ramp at a set angle up to a block, and a character on
the physics ground movement with run and the roll after a hard landing. The source's `input`
names the character's input: StandardInput, or BufferedInput (a buffer over a MultiInput of the
keys and the on-screen touch buttons)."""
import json
import math
import pathlib

from assets_out import parser
from make_demo_scene import COLUMNS, HALF_HEIGHT, read_demo

SOURCE = pathlib.Path(__file__).resolve().parent / "demos" / "PhysicsDemo.physics"
HALF_W, HALF_H = 0.4, 0.8

# Slots of GroundMovement_PhysicsWithRun: friction, (unread), slope pull, rest speed, ignored
# force, acceleration, top speed, stick to ground, walking speed.
PHYSICS_WITH_RUN = [{"floatValue": 5}, {}, {"floatValue": 0.5}, {"floatValue": 0.5}, {"floatValue": 2},
                    {"floatValue": 40}, {"floatValue": 8}, {"boolValue": True}, {"floatValue": 4}]
# Slots of GroundMovement_RollOnLand: speed, roll time, the landing speed that rolls.
ROLL_ON_LAND = [{"floatValue": 4}, {"floatValue": 0.6}, {"floatValue": -10}]
INPUTS = ("StandardInput", "BufferedInput")


def read_source(path):
    settings, rows = read_demo(path)
    if settings.get("input", "StandardInput") not in INPUTS:
        raise SystemExit(f"{path.name}: input is one of {', '.join(INPUTS)}")
    return settings, rows


def world(col, row):
    """The bottom-left corner of a cell; row 0 is the top, the level's corner sits at (-9, -5)."""
    return col - COLUMNS / 2, (2 * HALF_HEIGHT - 1 - row) - HALF_HEIGHT


def top(rows, col):
    """The y of the highest ground surface in a column, or None."""
    for r, row in enumerate(rows):
        if row[col] == "#":
            return world(col, r)[1] + 1
    return None


def ground(rows):
    objects = []
    for r, row in enumerate(rows):
        c = 0
        while c < COLUMNS:
            if row[c] != "#":
                c += 1
                continue
            end = c
            while end < COLUMNS and row[end] == "#":
                end += 1
            x, y = world(c, r)
            w = end - c
            surface = r == 0 or rows[r - 1][c] != "#"
            objects.append({
                "name": "Ground", "position": [x + w / 2, y + 0.5, 0],
                "components": [
                    {"type": "Host::BoxCollider2D", "fields": {"size": [w, 1]}},
                    {"type": "Host::SpriteRenderer", "fields": {
                        "sprite": "sample/sprites/ground" if surface else "sample/sprites/earth",
                        "drawMode": "tiled", "size": [w, 1]}},
                ],
            })
            c = end
    return objects


def ramp(rows, degrees):
    """A box whose top face runs from the floor up to the top-left corner of the first block."""
    floor = top(rows, 0)
    block = next(c for c in range(COLUMNS) if top(rows, c) is not None and top(rows, c) > floor)
    x1, y1 = world(block, 0)[0], top(rows, block)
    a = math.radians(degrees)
    length = (y1 - floor) / math.sin(a) + 0.5  # on past the foot, under the floor's surface
    mid = (x1 - length / 2 * math.cos(a), y1 - length / 2 * math.sin(a))
    centre = [round(mid[0] + 0.5 * math.sin(a), 4), round(mid[1] - 0.5 * math.cos(a), 4), 0]
    return {
        "name": "Ramp", "position": centre, "rotation": degrees,
        "components": [
            {"type": "Host::BoxCollider2D", "fields": {"size": [round(length, 4), 1]}},
            {"type": "Host::SpriteRenderer", "fields": {
                "sprite": "sample/sprites/ground", "drawMode": "tiled", "size": [round(length, 4), 1]}},
        ],
    }


def inputs(kind):
    """The input components and the id the character reads; with touch controls to place."""
    keys = {"id": 3, "type": "Kinetra::StandardInput"}
    if kind == "StandardInput":
        return [keys], 3, []
    touch = {"id": 4, "type": "Kinetra::BasicTouchInput", "fields": {
        "horizontalAxisGo": {"ref": 21}, "jumpButtonGo": {"ref": 24}}}
    multi = {"id": 5, "type": "Kinetra::MultiInput", "fields": {"inputs": [{"ref": 3}, {"ref": 4}]}}
    buffered = {"id": 6, "type": "Kinetra::BufferedInput", "fields": {"input": {"ref": 5}, "jumpBufferTime": 0.15}}

    def button(oid, name, sprite, anchor, pos, kind=""):
        return {"id": oid, "name": name, "position": [pos[0], pos[1], 0], "components": [
            {"type": "Host::UIRect", "fields": {"anchorMin": anchor, "anchorMax": anchor, "size": [128, 128]}},
            {"type": "Host::UISprite", "fields": {"sprite": "game/sprites/" + sprite}},
            {"type": "Kinetra::TouchButton", "fields": {"TypeBtn": kind}}]}

    controls = {"name": "Controls", "components": [
        {"type": "Host::UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}],
        "children": [
            button(22, "Left", "btn_left", [0, 0], [100, 100]),
            button(23, "Right", "btn_right", [0, 0], [250, 100]),
            button(24, "Jump", "btn_jump", [1, 0], [-100, 100], "jump"),
            {"id": 21, "name": "HorizontalAxis", "components": [
                {"type": "Kinetra::TwoButtonTouchAxis", "fields": {
                    "negativeButton": {"ref": 22}, "positiveButton": {"ref": 23}}}]},
        ]}
    return [keys, touch, multi, buffered], 6, [controls]


def character(start, kind):
    def ray(x, y):
        return {"extent": [x, y]}

    components, input_id, controls = inputs(kind)
    return {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": components + [
            {"type": "Kinetra::Gravity"},
            {"type": "Kinetra::BaseCollisions"},
            {"type": "Kinetra::Character", "fields": {
                "input": {"ref": input_id},
                "rotateToSlopes": True,
                "feetColliders": [ray(-HALF_W + 0.1, -HALF_H), ray(0, -HALF_H), ray(HALF_W - 0.1, -HALF_H)],
                "leftColliders": [ray(-HALF_W, y) for y in (-HALF_H + 0.3, 0, HALF_H - 0.3)],
                "rightColliders": [ray(HALF_W, y) for y in (-HALF_H + 0.3, 0, HALF_H - 0.3)],
                "headColliders": [ray(-HALF_W + 0.1, HALF_H), ray(HALF_W - 0.1, HALF_H)],
            }},
            # the roll first: the last ground movement in the list is the default one
            {"type": "Kinetra::GroundMovement", "fields": {
                "movementType": "GroundMovement_RollOnLand", "movementData": ROLL_ON_LAND}},
            {"type": "Kinetra::GroundMovement", "fields": {
                "movementType": "GroundMovement_PhysicsWithRun", "movementData": PHYSICS_WITH_RUN}},
            {"type": "Kinetra::AirMovement", "fields": {
                "movementType": "AirMovement_Variable",
                "movementData": [{"floatValue": v} for v in (4, 0.75, 2.5, 0.25, 1.5, 0.1)] + [{}, {}]}},
        ],
        "children": [{
            "name": "Sprite", "position": [0, -HALF_H, 0], "scale": [1.6, 1.6, 1],
            "components": [
                {"type": "Host::SpriteRenderer", "fields": {"sprite": "sample/sprites/hero_0", "sortingOrder": 5}},
                {"type": "Host::Animator", "fields": {"controller": "sample/demo_hero"}},
                {"type": "Kinetra::RovantAnimationBridge_2D"},
                {"type": "Kinetra::EngraSpriteDirectionFacer"},
            ],
        }],
    }, controls


def build(settings, rows):
    objects = [{
        "id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Host::Camera",
                        "fields": {"orthographicSize": HALF_HEIGHT, "backgroundColor": [0.42, 0.68, 0.92, 1]}}],
    }]
    objects += ground(rows)
    objects.append(ramp(rows, float(settings.get("ramp", 30))))
    start = (0, 0)
    for r, row in enumerate(rows):
        if "H" in row:
            x, y = world(row.index("H"), r)
            start = (x + 0.5, y + HALF_H)
    body, controls = character(start, settings.get("input", "StandardInput"))
    return objects + [body] + controls


def main():
    out_dir = parser(__doc__).parse_args().out / "scenes"
    out_dir.mkdir(parents=True, exist_ok=True)
    settings, rows = read_source(SOURCE)
    out = out_dir / "PhysicsDemo.scene.json"
    out.write_text(json.dumps({"objects": build(settings, rows)}, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
