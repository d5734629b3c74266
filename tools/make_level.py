#!/usr/bin/env python3
"""Turns a level source (tools/levels/<name>.level) into the level template
assets/resources/<name>.template.json.

A source has three sections:
  [rows]    the level drawn in characters, one cell = one world unit; the bottom-left cell's
            corner is the world origin. Fixed characters:
              '#' ground   '~' death water   'H' hero start   'F' finish flag   '.' nothing
            Any other character is looked up in [legend].
  [legend]  <char> <template> [Component.field=value ...] [@Child=x,y ...] [anchor=bottom|centre|top]
            places a copy of assets/resources/<template>.template.json at every cell showing
            <char>, with the given fields and child positions overridden. Values are JSON when
            they parse as JSON, else "x,y" pairs, "x,y;x,y" lists of points, or plain text.
            Built-in kinds: BossIn (the boss's wake-up area, 1 x 12 cells up from the cell),
            CheckPoint (a check point area), Ground (an extra solid cell, e.g. on top of a
            platform's path), EnemyLevelController (gives the path flyers random pass times)
            and ChangePath left=N right=M (a 1 x 12 area that puts the camera on path M when
            the hero leaves it on its right, on path N when he leaves it on its left).
            Spinner hazard=TEMPLATE [arm=CELLS] [speed=DEG] [angle=DEG] [Component.field=value ...]
            is a spinning arm: a pivot at the cell's centre, turned by a Rotate `speed` degrees
            (default 2) every 1/60 s, clockwise (counter-clockwise when negative), carrying a
            copy of the hazard TEMPLATE whose collider's centre is `arm` cells (default 2) out,
            the hazard standing outward on the arm's end; `angle` is where the arm points at the
            start (degrees counter-clockwise from pointing right, default 0). The other words
            override the hazard's fields.
  [objects] <kind> <settings>:
              level    numberBars=N Bg=NAME MusicType=KIND [Tiles=THEME]
                       (Bg names the play scene's background; KIND is Jungle, Sea, Cave or
                       NightJungle; THEME picks the ground's sprites ground_THEME and
                       earth_THEME, e.g. sea; without it grass and earth)
              controls left=.. right=.. jump=.. fire=..      (names of the touch buttons)
              path     N x,y,z x,y,z ...   the camera's path N: at hero x, camera y and depth z

Usage: tools/make_level.py [--out DIR] [names...]   (default: every source in tools/levels)
Templates are placed from DIR/resources when there, else from assets/resources, so a level
made into another folder sees the templates generated there."""
import copy
import json
import pathlib
import sys

from assets_out import ASSETS, parser
from layers import layer, mask

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEMPLATE_DIRS = [ASSETS / "resources"]
TRIGGER_LAYER = layer("Ignore Raycast")  # the character's rays pass through triggers on it
# The character stands on the ground, the jump pads (items) and the platforms.
STANDS_ON = mask("Default", "Item", "Platform")
HALF_W, HALF_H = 0.35, 0.6  # the character's box
FIXED = set("#~HF.")
# Templates whose root is the middle of the object (items, eggs, flyers) or its top (icicles);
# the rest stand on their root.
CENTRE_ROOTED = ("Item", "Flower", "enm_", "Follow", "HiddenEgg")
TOP_ROOTED = ("Icicle",)


def parse(path):
    rows, legend, objects, section = [], {}, [], None
    for line in path.read_text().splitlines():
        # Inside [rows] a leading '#' is ground, not a comment.
        if not line.strip() or (line.startswith(("#", ";")) and section != "[rows]"):
            continue
        if line.strip() in ("[rows]", "[legend]", "[objects]"):
            section = line.strip()
            continue
        if section == "[rows]":
            rows.append(line.rstrip("\n"))
        elif section == "[legend]":
            ch, kind, *rest = line.split()
            if ch in FIXED or len(ch) != 1:
                sys.exit(f"{path.name}: legend character {ch!r} must be one character other than {''.join(sorted(FIXED))}")
            legend[ch] = (kind, rest)
        elif section == "[objects]":
            kind, *rest = line.split()
            objects.append((kind, rest))
    width = max(len(r) for r in rows)
    rows = [r.ljust(width, ".") for r in rows]
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch not in FIXED and ch not in legend:
                sys.exit(f"{path.name}: row {r + 1} column {c + 1}: {ch!r} is not in the legend")
    return rows, legend, objects


def value(text):
    try:
        return json.loads(text)
    except ValueError:
        pass
    try:
        if ";" in text:
            return [[float(v) for v in p.split(",")] + [0.0] * (3 - len(p.split(","))) for p in text.split(";")]
        if "," in text:
            return [float(v) for v in text.split(",")]
    except ValueError:
        pass
    return text


def settings(words):
    return dict(w.split("=", 1) for w in words)


class Level:
    def __init__(self, name, rows):
        self.name = name
        self.rows = rows
        self.next_id = 1000

    def nid(self):
        self.next_id += 1
        return self.next_id

    def cell(self, col, row):
        """Centre of a cell; the bottom-left corner of the bottom-left cell is the origin."""
        return col + 0.5, (len(self.rows) - 1 - row) + 0.5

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


def renumber(lv, obj, ids):
    """Gives the copy's objects and components fresh ids and rewrites its references."""
    def walk_ids(o):
        if "id" in o:
            ids[o["id"]] = lv.nid()
            o["id"] = ids[o["id"]]
        for comp in o.get("components", []):
            if "id" in comp:
                ids[comp["id"]] = lv.nid()
                comp["id"] = ids[comp["id"]]
        for child in o.get("children", []):
            walk_ids(child)

    def walk_refs(v):
        if isinstance(v, dict):
            if set(v) == {"ref"} and v["ref"] in ids:
                v["ref"] = ids[v["ref"]]
            for k, x in v.items():
                if k != "id":
                    walk_refs(x)
        elif isinstance(v, list):
            for x in v:
                walk_refs(x)

    walk_ids(obj)
    walk_refs(obj)


def find_component(obj, type_name):
    for comp in obj.get("components", []):
        if comp["type"] == type_name:
            return comp
    for child in obj.get("children", []):
        found = find_component(child, type_name)
        if found:
            return found
    return None


def find_child(obj, name):
    for child in obj.get("children", []):
        if child.get("name") == name:
            return child
        found = find_child(child, name)
        if found:
            return found
    return None


def place(lv, src, kind, words, x, y):
    name = kind + ".template.json"
    path = next((d / name for d in TEMPLATE_DIRS if (d / name).is_file()), None)
    if not path:
        sys.exit(f"{src}: no template {kind!r} in {' or '.join(str(d) for d in TEMPLATE_DIRS)}")
    obj = copy.deepcopy(json.loads(path.read_text())["objects"][0])
    renumber(lv, obj, {})
    anchor = "centre" if kind.startswith(CENTRE_ROOTED) else "top" if kind.startswith(TOP_ROOTED) else "bottom"
    for word in words:
        key, text = word.split("=", 1)
        if key == "anchor":
            anchor = text
        elif key == "name":
            obj["name"] = text
        elif key.startswith("@"):
            child = find_child(obj, key[1:])
            if not child:
                sys.exit(f"{src}: {kind} has no child {key[1:]!r}")
            p = value(text)
            child["position"] = [p[0], p[1], 0]
        else:
            comp_name, _, field = key.rpartition(".")
            comp = find_component(obj, comp_name)
            if not comp:
                sys.exit(f"{src}: {kind} has no component {comp_name!r}")
            comp.setdefault("fields", {})[field] = value(text)
    dy = {"bottom": -0.5, "centre": 0.0, "top": 0.5}[anchor]
    obj["position"] = [x, y + dy, 0]
    return obj


def change_path(words, x, y):
    """A camera path switch: leaving the area on its right side puts the camera on path
    `right`, on its left side on path `left`."""
    paths = settings(words)
    options = [{"playerSide": side, "pathIndex": int(paths[key])}
               for key, side in (("right", 1), ("left", 0)) if key in paths]
    return {"name": "ChangePath", "layer": TRIGGER_LAYER, "position": [x, y - 0.5, 0],
            "components": [trigger(1, 12, (0, 6)),
                           {"type": "CameraPath::TriggerChangePath", "fields": {"pathOptions": options}}]}


def spinner(lv, src, words, x, y):
    """A spinning arm: a pivot at (x, y) with a Rotate, a chain of links along the arm (a
    picture only) and the hazard at its end. The hazard is a child of the pivot, so its
    collider circles the pivot with the arm and a hero must time his pass."""
    known = ("hazard", "arm", "speed", "angle")
    opts = settings(w for w in words if w.split("=", 1)[0] in known)
    if "hazard" not in opts:
        sys.exit(f"{src}: a Spinner needs hazard=TEMPLATE")
    try:
        arm, speed, angle = (float(opts.get(k, d)) for k, d in (("arm", 2), ("speed", 2), ("angle", 0)))
    except ValueError:
        sys.exit(f"{src}: a Spinner's arm, speed and angle are numbers: {' '.join(words)}")
    if arm <= 0:
        sys.exit(f"{src}: a Spinner's arm must be longer than 0 cells")
    hazard = place(lv, src, opts["hazard"], [w for w in words if w.split("=", 1)[0] not in known], 0, 0)
    box = find_component(hazard, "Host::BoxCollider2D")
    cx, cy = (box or {}).get("fields", {}).get("offset", [0, 0])
    # Turned a quarter clockwise, the hazard's up is the arm's direction: its collider's
    # centre (cx, cy) in its own frame lies at (cy, -cx) in the pivot's.
    hazard["position"] = [arm - cy, cx, 0]
    hazard["rotation"] = -90
    link = {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/objects/stone_bullet", "sortingOrder": 1}}
    links = [{"name": "Link", "position": [i * 0.5, 0, 0], "components": [copy.deepcopy(link)]}
             for i in range(int(arm / 0.5))]
    return {"name": "Spinner", "position": [x, y, 0], "rotation": angle,
            "components": [{"type": "Rotate", "fields": {"speed": speed}}],
            "children": links + [hazard]}


def built_in(lv, kind, words, x, y, top_tile, src=""):
    if kind == "BossIn":
        return {"name": "BossIn", "tag": "BossIn", "layer": TRIGGER_LAYER, "position": [x, y - 0.5, 0],
                "components": [trigger(1, 12, (0, 6))]}
    if kind == "CheckPoint":
        return {"name": "CheckPoint", "layer": TRIGGER_LAYER, "position": [x, y - 0.5, 0],
                "components": [trigger(1, 12, (0, 6)), {"type": "CheckPoint"}]}
    if kind == "ChangePath":
        return change_path(words, x, y)
    if kind == "Spinner":
        return spinner(lv, src, words, x, y)
    if kind == "EnemyLevelController":
        return {"name": "EnemyLevelController", "position": [x, y, 0], "components": [{"type": "EnemyLevelController"}]}
    if kind == "Ground":
        return {"name": "Ground", "position": [x, y, 0], "components": [
            {"type": "Host::BoxCollider2D", "fields": {"size": [1, 1]}}, sprite(top_tile)]}
    return None


def ground_tiles(objects):
    """The sprites of the ground's top cells and of the cells under them: the level line's
    Tiles=NAME picks a theme's pair ("ground_NAME", "earth_NAME"); without it, grass and earth."""
    theme = next((settings(words).get("Tiles") for kind, words in objects if kind == "level"), None)
    return ("ground_" + theme, "earth_" + theme) if theme else ("ground", "earth")


def build(src, rows, legend, objects):
    lv = Level(src.stem, rows)
    children = []
    top_tile, inner_tile = ground_tiles(objects)
    for ch, r, c, w in lv.runs("#"):
        x, y = lv.cell(c, r)
        top = r == 0 or rows[r - 1][c] != "#"
        children.append({"name": "Ground", "position": [x + (w - 1) / 2, y, 0], "components": [
            {"type": "Host::BoxCollider2D", "fields": {"size": [w, 1]}},
            sprite(top_tile if top else inner_tile, w, 1)]})
    for ch, r, c, w in lv.runs("~"):
        x, y = lv.cell(c, r)
        # The zone reaches well below the water, so a falling hero cannot pass it in one step.
        children.append({"name": "AreaDeath", "layer": TRIGGER_LAYER, "position": [x + (w - 1) / 2, y, 0],
                         "components": [trigger(w, 3, (0, -1)), {"type": "AreaDeath"}, sprite("water", w, 1, 1)]})
    hero = finish = None
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            x, y = lv.cell(c, r)
            if ch == "H":
                hero = (x, y)
            elif ch == "F":
                finish = (x, y)
            elif ch in legend:
                kind, words = legend[ch]
                children.append(built_in(lv, kind, words, x, y, top_tile, src.name) or place(lv, src.name, kind, words, x, y))
    level = {}
    controls = {}
    for kind, words in objects:
        if kind == "level":
            level = settings(words)
        elif kind == "controls":
            controls = settings(words)
        elif kind == "path":
            children.append(camera_path(lv, int(words[0]), [value(p) for p in words[1:]]))
        else:
            sys.exit(f"{src.name}: unknown object kind {kind!r}")
    if finish:
        fx, fy = finish
        children.append({"name": "Finish", "layer": TRIGGER_LAYER, "position": [fx, fy - 0.5, 0],
                         "components": [trigger(1, 12, (0, 6)), {"type": "Finish"}, sprite("finish", 1, 1, 2)]})
        children[-1]["components"][-1]["fields"].pop("drawMode", None)
    if hero:
        children.append(character(lv, hero[0], hero[1] - 0.5 + HALF_H, controls))
    if controls:
        children.append(touch_controls(lv, controls))
    start = [hero[0] if hero else 0, hero[1] if hero else 0, -10]
    return {"objects": [{
        "id": 1, "name": lv.name,
        "components": [{"type": "LevelManager", "fields": {
            "numberBars": int(level.get("numberBars", 10)), "Bg": level.get("Bg", ""),
            "MusicType": level.get("MusicType", "Jungle"),
            "cameraStartPosition": start}}],
        "children": children}]}


def camera_path(lv, index, points):
    return {"name": "CameraPath%d" % index, "components": [
        {"type": "CameraPath::EditorSetup", "fields": {"pathIndex": index}}],
        "children": [{"name": "Point%d" % i, "position": [p[0], p[1], p[2]]} for i, p in enumerate(points)]}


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
                "layerMask": STANDS_ON,
                "geometryLayerMask": STANDS_ON,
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
                    "itemMask": mask("Item"), "platformMask": mask("Platform"),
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


def main():
    p = parser(__doc__)
    p.add_argument("names", nargs="*", help="level sources by name (default: all)")
    args = p.parse_args()
    resources = args.out / "resources"
    if resources.resolve() != TEMPLATE_DIRS[0].resolve():
        TEMPLATE_DIRS.insert(0, resources)
    resources.mkdir(parents=True, exist_ok=True)
    levels = ROOT / "tools" / "levels"
    sources = [levels / (n + ".level") for n in args.names] or sorted(levels.glob("*.level"))
    for src in sources:
        rows, legend, objects = parse(src)
        doc = build(src, rows, legend, objects)
        out = resources / (src.stem + ".template.json")
        out.write_text(json.dumps(doc, indent=1) + "\n")
        print("wrote", out)


if __name__ == "__main__":
    main()
