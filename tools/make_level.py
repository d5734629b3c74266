#!/usr/bin/env python3
"""Turns a level source (tools/levels/<name>.level: rows of characters and a short list of
placed objects) into the level template assets/resources/<name>.template.json.

Usage: tools/make_level.py [names...]   (default: every source in tools/levels)"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TRIGGER_LAYER = 2  # "Ignore Raycast": the character's rays pass through triggers on it
HALF_W, HALF_H = 0.35, 0.6  # the character's box


def parse(path):
    rows, objects, section = [], [], None
    for line in path.read_text().splitlines():
        # Inside [rows] a leading '#' is ground, not a comment.
        if not line.strip() or (line.startswith(("#", ";")) and section != "[rows]"):
            continue
        if line.strip() in ("[rows]", "[objects]"):
            section = line.strip()
            continue
        if section == "[rows]":
            rows.append(line.rstrip("\n"))
        elif section == "[objects]":
            kind, *rest = line.split()
            objects.append((kind, dict(kv.split("=", 1) for kv in rest)))
    width = max(len(r) for r in rows)
    return [r.ljust(width, ".") for r in rows], objects


class Level:
    def __init__(self, rows):
        self.rows = rows
        self.next_id = 100

    def nid(self):
        self.next_id += 1
        return self.next_id

    def cell(self, col, row):
        """Centre of a cell; the level's centre sits at the origin."""
        return col - len(self.rows[0]) / 2 + 0.5, (len(self.rows) - 1 - row) - len(self.rows) / 2 + 0.5

    def runs(self, chars):
        for r, row in enumerate(self.rows):
            c = 0
            while c < len(row):
                if row[c] in chars:
                    end = c
                    while end < len(row) and row[end] == row[c]:
                        end += 1
                    yield row[c], r, c, end - c
                    c = end
                else:
                    c += 1


def sprite(name, w=1, h=1, order=0):
    fields = {"sprite": "game/sprites/" + name, "sortingOrder": order}
    if (w, h) != (1, 1):
        fields.update({"drawMode": "tiled", "size": [w, h]})
    return {"type": "Host::SpriteRenderer", "fields": fields}


def trigger(w, h, offset=(0, 0)):
    return {"type": "Host::BoxCollider2D", "fields": {"size": [w, h], "offset": list(offset), "isTrigger": True}}


def build(name, rows, objects):
    lv = Level(rows)
    children = []
    for ch, r, c, w in lv.runs("#"):
        x, y = lv.cell(c, r)
        top = r == 0 or rows[r - 1][c] != "#"
        children.append({"name": "Ground", "position": [x + (w - 1) / 2, y, 0], "components": [
            {"type": "Host::BoxCollider2D", "fields": {"size": [w, 1]}},
            sprite("ground" if top else "earth", w, 1)]})
    for ch, r, c, w in lv.runs("~"):
        x, y = lv.cell(c, r)
        # The zone reaches well below the water, so a falling hero cannot pass it in one step.
        children.append({"name": "AreaDeath", "layer": TRIGGER_LAYER, "position": [x + (w - 1) / 2, y, 0],
                         "components": [trigger(w, 3, (0, -1)), {"type": "AreaDeath"}, sprite("water", w, 1, 1)]})
    hero = finish = None
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "H":
                hero = lv.cell(c, r)
            elif ch == "F":
                finish = lv.cell(c, r)
    settings = dict(next((s for k, s in objects if k == "level"), {}))
    controls = dict(next((s for k, s in objects if k == "controls"), {}))
    if finish:
        fx, fy = finish
        children.append({"name": "Finish", "layer": TRIGGER_LAYER, "position": [fx, fy - 0.5, 0],
                         "components": [trigger(1, 3, (0, 1.5)), {"type": "Finish"}, sprite("finish", 1, 1, 2)]})
        children[-1]["components"][-1]["fields"].pop("drawMode", None)
    if hero:
        children.append(character(lv, hero[0], hero[1] - 0.5 + HALF_H, controls))
    if controls:
        children.append(touch_controls(lv, controls))
    return {"objects": [{
        "id": 1, "name": name,
        "components": [{"type": "LevelManager", "fields": {
            "numberBars": int(settings.get("numberBars", 10)), "Bg": settings.get("Bg", ""),
            "cameraStartPosition": [0, 0, -10]}}],
        "children": children}]}


def character(lv, x, y, controls):
    ids = {k: lv.nid() for k in ("keys", "touch", "input", "anim", "box", "char")}
    ids.update(CONTROL_IDS)

    def ray(px, py):
        return {"extent": [px, py]}

    touch_fields = {}
    if controls:
        touch_fields = {"horizontalAxisGo": {"ref": CONTROL_IDS["axis"]}, "jumpButtonGo": {"ref": CONTROL_IDS["jump"]}}
    return {
        "id": lv.nid(), "name": "Character", "tag": "Player", "layer": TRIGGER_LAYER, "position": [x, y, 0],
        "components": [
            {"id": ids["keys"], "type": "Kinetra::StandardInput"},
            {"id": ids["touch"], "type": "Kinetra::BasicTouchInput", "fields": touch_fields},
            {"id": ids["input"], "type": "KeyboardAndTouchInput",
             "fields": {"keyboard": {"ref": ids["keys"]}, "touch": {"ref": ids["touch"]}}},
            {"type": "Kinetra::Gravity"},
            {"type": "Kinetra::BaseCollisions"},
            {"id": ids["char"], "type": "Kinetra::Character", "fields": {
                "input": {"ref": ids["input"]},
                "feetColliders": [ray(-HALF_W + 0.05, -HALF_H), ray(0, -HALF_H), ray(HALF_W - 0.05, -HALF_H)],
                "leftColliders": [ray(-HALF_W, v) for v in (-HALF_H + 0.25, 0, HALF_H - 0.25)],
                "rightColliders": [ray(HALF_W, v) for v in (-HALF_H + 0.25, 0, HALF_H - 0.25)],
                "headColliders": [ray(-HALF_W + 0.05, HALF_H), ray(HALF_W - 0.05, HALF_H)]}},
            {"type": "Kinetra::GroundMovement", "fields": {
                "movementType": "GroundMovement_Digital", "movementData": [{"floatValue": 4}]}},
            {"type": "Kinetra::AirMovement", "fields": {
                "movementType": "AirMovement_Variable",
                "movementData": [{"floatValue": v} for v in (4, 0.75, 2.5, 0.25, 1.5, 0.1)] + [{}, {}]}},
            # What the finish and the death zones see of the hero.
            trigger(HALF_W * 2, HALF_H * 2),
        ],
        "children": [
            {"name": "Sprite", "position": [0, -HALF_H, 0], "components": [
                {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/sprites/torvik_idle_0", "sortingOrder": 5}},
                {"id": ids["anim"], "type": "Host::Animator", "fields": {"controller": "game/torvik"}},
                {"type": "Kinetra::RovantAnimationBridge_2D", "fields": {
                    "mappings": [{"overrrideState": "TorvikSkateBoard", "controller": "game/torvik_skate"}]}},
                {"type": "Kinetra::EngraSpriteDirectionFacer"},
            ]},
            {"name": "Torvik", "tag": "Hero", "layer": TRIGGER_LAYER, "components": [
                {"id": ids["box"], "type": "Host::BoxCollider2D",
                 "fields": {"size": [HALF_W * 2, HALF_H * 2], "isTrigger": True}},
                {"type": "Torvik", "fields": {
                    "character": {"ref": ids["char"]}, "anim": {"ref": ids["anim"]}, "box2D": {"ref": ids["box"]},
                    "gunTip": {"ref": CONTROL_IDS["gunTip"]}}},
            ], "children": [{"id": CONTROL_IDS["gunTip"], "name": "GunTip", "position": [0.5, 0.1, 0]}]},
        ],
    }


CONTROL_IDS = {"axis": 11, "left": 12, "right": 13, "jump": 14, "fire": 15, "gunTip": 16}


def touch_controls(lv, names):
    def button(key, sprite_name, anchor, pos, kind=""):
        return {"id": CONTROL_IDS[key], "name": names[key], "position": [pos[0], pos[1], 0], "components": [
            {"type": "Host::UIRect", "fields": {"anchorMin": anchor, "anchorMax": anchor, "size": [128, 128]}},
            {"type": "Host::UISprite", "fields": {"sprite": "game/sprites/" + sprite_name}},
            {"type": "Kinetra::TouchButton", "fields": {"TypeBtn": kind}}]}

    return {"name": "Controls", "components": [
        {"type": "Host::UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}],
        "children": [
            button("left", "btn_left", [0, 0], [100, 100]),
            button("right", "btn_right", [0, 0], [250, 100]),
            button("jump", "btn_jump", [1, 0], [-100, 100], "jump"),
            button("fire", "btn_fire", [1, 0], [-250, 100]),
            {"id": CONTROL_IDS["axis"], "name": "HorizontalAxis", "components": [
                {"type": "Kinetra::TwoButtonTouchAxis", "fields": {
                    "negativeButton": {"ref": CONTROL_IDS["left"]}, "positiveButton": {"ref": CONTROL_IDS["right"]}}}]},
        ]}


def main(names):
    sources = [ROOT / "tools" / "levels" / (n + ".level") for n in names] or sorted((ROOT / "tools" / "levels").glob("*.level"))
    for src in sources:
        rows, objects = parse(src)
        doc = build(src.stem, rows, objects)
        out = ROOT / "assets" / "resources" / (src.stem + ".template.json")
        out.write_text(json.dumps(doc, indent=1) + "\n")
        print("wrote", out)


if __name__ == "__main__":
    main(sys.argv[1:])
