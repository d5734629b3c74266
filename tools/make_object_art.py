#!/usr/bin/env python3
"""Draws the level's hazards, platforms, jump pad, sky lift, enemies, the boss and the enemy
shots into one atlas (assets/game/objects.png with assets/game/objects.atlas.json) and writes
the templates a level places them from (assets/resources/<Name>.template.json), including the
pooled shots and boss pieces. Standard library only.

Root convention (1 world unit = 1 level cell): grounded objects have their root at the bottom
centre, the icicle at its top (it hangs down), path flyers at their centre."""
import json

from assets_out import parser
from layers import layer, mask
from pixel_art import Shapes, write_png

W, H, PPU = 256, 512, 32  # the sheet is cut to the rows in use
img = [[(0, 0, 0, 0)] * W for _ in range(H)]
TRIGGER_LAYER = layer("Ignore Raycast")  # the character's rays pass through it; the hero's trigger meets it
ITEM_LAYER = layer("Item")                # the hero's jump-pad rays
PLATFORM_LAYER = layer("Platform")        # the hero's platform rays
DEFAULT_LAYER = layer("Default")

CLEAR = (0, 0, 0, 0)
DARK, WHITE = (40, 40, 40, 255), (245, 240, 225, 255)
STONE, STONE_LIGHT, EDGE = (150, 150, 160, 255), (190, 190, 200, 255), (90, 90, 100, 255)
WOOD, WOOD_DARK = (130, 80, 40, 255), (90, 55, 25, 255)
RED, ORANGE, YELLOW = (200, 40, 20, 255), (250, 140, 30, 255), (255, 230, 90, 255)
ICE, ICE_LIGHT = (150, 210, 240, 255), (225, 245, 255, 255)
GREEN, GREEN_DARK, PINK = (60, 170, 60, 255), (35, 110, 40, 255), (250, 150, 200, 255)
PURPLE, BLUE, TEAL = (110, 50, 140, 255), (70, 110, 220, 255), (40, 160, 150, 255)
BROWN, TAN, GOLD = (150, 95, 50, 255), (210, 170, 110, 255), (230, 180, 40, 255)
SHELL, SHELL_DARK = (200, 130, 60, 255), (140, 80, 30, 255)


class Cell(Shapes):
    """A w x h pixel rectangle of the sheet; y grows downward as in the image."""

    def __init__(self, x0, y0, w, h):
        self.x0, self.y0, self.w, self.h = x0, y0, w, h

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            img[self.y0 + y][self.x0 + x] = c

    def tri(self, a, b, p, c):
        """A filled triangle through three (x, y) points."""
        def side(p1, p2, q):
            return (q[0] - p2[0]) * (p1[1] - p2[1]) - (p1[0] - p2[0]) * (q[1] - p2[1])
        for y in range(self.h):
            for x in range(self.w):
                q = (x + 0.5, y + 0.5)
                d1, d2, d3 = side(q, a, b), side(q, b, p), side(q, p, a)
                if not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0)):
                    self.px(x, y, c)

    def eye(self, x, y, r=2):
        self.disc(x, y, r, WHITE)
        self.disc(x + 0.5, y, r * 0.5, DARK)


SPRITES, CLIPS = [], []
_cursor = {"x": 0, "y": 0, "row": 0}


def sprite(name, w, h, draw, pivot=(0.5, 0.0)):
    """Places a w x h sprite on the next free spot of the sheet (rows left to right)."""
    if _cursor["x"] + w > W:
        _cursor.update(x=0, y=_cursor["y"] + _cursor["row"], row=0)
    x, y = _cursor["x"], _cursor["y"]
    assert y + h <= H, "the sheet is full"
    _cursor["x"] += w
    _cursor["row"] = max(_cursor["row"], h)
    draw(Cell(x, y, w, h))
    SPRITES.append({"name": name, "rect": [x, y, w, h], "pivot": list(pivot)})


def clip(name, frames, frame_time, loop=True):
    c = {"name": name, "frames": frames, "frameTime": frame_time}
    if not loop:
        c["loop"] = False
    CLIPS.append(c)


# ---------------------------------------------------------------- hazards

def rock(c):
    c.disc(16, 15, 15, EDGE, 10)
    c.disc(16, 15, 13.5, STONE, 8.5)
    c.disc(11, 11, 4, STONE_LIGHT, 2.5)
    c.rect(0, 22, 32, 2, CLEAR)


def fire(phase):
    def draw(c):
        lean = (-2, 0, 2)[phase]
        c.tri((4, 31), (28, 31), (16 + lean, 2 + phase), RED)
        c.disc(16, 24, 11, RED, 7)
        c.tri((8, 31), (24, 31), (16 - lean, 10 - phase), ORANGE)
        c.disc(16, 26, 7, ORANGE, 5)
        c.tri((12, 31), (20, 31), (16 + lean, 18), YELLOW)
        for x in (6, 14, 22):
            c.rect(x, 30, 5, 2, WOOD_DARK)
    return draw


def boulder(c):
    c.disc(26, 26, 26, EDGE)
    c.disc(26, 26, 24, STONE)
    c.disc(18, 17, 7, STONE_LIGHT, 5)
    for x, y in ((33, 34), (14, 36), (38, 20)):
        c.disc(x, y, 2.5, EDGE)


def icicle(c):
    c.rect(0, 0, 20, 4, ICE)
    c.tri((0, 2), (20, 2), (10, 40), ICE)
    c.tri((4, 3), (11, 3), (8, 30), ICE_LIGHT)


def big_flower(c):
    c.rect(15, 22, 3, 26, GREEN_DARK)
    c.disc(9, 36, 6, GREEN, 3)
    c.disc(23, 32, 6, GREEN, 3)
    for x, y in ((16, 6), (8, 12), (24, 12), (10, 20), (22, 20)):
        c.disc(x, y, 6, PINK)
    c.disc(16, 14, 5, YELLOW)
    c.disc(16, 14, 2, ORANGE)


def coyote(phase):
    def draw(c):
        c.disc(22, 16, 12, TAN, 7)           # body
        c.disc(9, 12, 7, TAN, 6)             # head, looking left
        c.tri((5, 7), (11, 7), (7, 0), BROWN)  # ear
        c.disc(3, 14, 3, DARK, 2)            # nose
        c.eye(8, 10, 1.6)
        c.rect(33, 10, 6, 3, BROWN)          # tail
        step = (0, 3)[phase]
        for x in (14 + step, 28 - step):
            c.rect(x, 22, 3, 10, BROWN)
    return draw


# ---------------------------------------------------------------- platforms and pads

def slab(top, body, cracks=False):
    def draw(c):
        c.rect(0, 0, 64, 16, body)
        c.rect(0, 0, 64, 4, top)
        c.rect(0, 15, 64, 1, EDGE)
        for x in range(0, 64, 16):
            c.rect(x, 4, 1, 11, EDGE)
        if cracks:
            for i in range(6):
                c.px(20 + i, 5 + i, DARK)
                c.px(44 - i, 6 + i, DARK)
    return draw


def lift(c):
    c.rect(0, 2, 64, 12, WOOD)
    c.rect(0, 2, 64, 3, TAN)
    for x in (4, 30, 56):
        c.rect(x, 5, 4, 9, WOOD_DARK)
    c.rect(0, 14, 64, 2, GOLD)


def jump_pad(squash):
    def draw(c):
        top = 2 + squash
        c.rect(2, 13, 28, 3, EDGE)
        for y in range(top + 3, 13, 2):
            c.rect(8, y, 16, 1, STONE_LIGHT if (y // 2) % 2 else STONE)
        c.rect(0, top, 32, 3, RED)
        c.rect(2, top, 28, 1, ORANGE)
    return draw


# ---------------------------------------------------------------- enemies

def walker(phase):
    def draw(c):
        c.disc(16, 15, 11, PURPLE, 10)
        c.rect(4, 12, 4, 4, DARK)  # snout (it faces left and shoots from here)
        c.eye(11, 10, 2.5)
        c.eye(19, 10, 2.5)
        c.tri((10, 4), (15, 6), (9, -2), GOLD)
        c.tri((17, 6), (22, 4), (23, -2), GOLD)
        step = (0, 3)[phase]
        c.rect(9 + step, 24, 5, 8, DARK)
        c.rect(19 - step, 24, 5, 8, DARK)
    return draw


def snail(phase):
    def draw(c):
        stretch = (0, 2)[phase]
        c.rect(2 - stretch, 18, 28 + stretch, 6, GREEN)
        c.disc(4 - stretch, 16, 4, GREEN)
        c.rect(2 - stretch, 6, 2, 8, GREEN_DARK)
        c.disc(3 - stretch, 6, 2, DARK)
        c.disc(19, 12, 10, SHELL_DARK)
        c.disc(19, 12, 8, SHELL)
        c.disc(19, 12, 4, SHELL_DARK)
        c.disc(19, 12, 2, SHELL)
    return draw


def frog(jumping):
    def draw(c):
        base = 24 if not jumping else 20
        c.disc(16, base, 12, GREEN, 7)
        c.eye(10, base - 7, 3)
        c.eye(22, base - 7, 3)
        c.rect(9, base + 1, 14, 1, GREEN_DARK)
        if jumping:
            c.rect(4, 26, 4, 6, GREEN_DARK)
            c.rect(24, 26, 4, 6, GREEN_DARK)
        else:
            c.disc(6, 30, 4, GREEN_DARK, 2)
            c.disc(26, 30, 4, GREEN_DARK, 2)
    return draw


def octopi(phase):
    def draw(c):
        c.disc(16, 12, 11, PINK, 10)
        c.eye(12, 11, 2.5)
        c.eye(20, 11, 2.5)
        for i, x in enumerate((6, 12, 18, 24)):
            sway = (1 if (i + phase) % 2 else -1)
            c.rect(x + sway, 20, 3, 10, PINK)
    return draw


def drusk(phase):
    def draw(c):
        up = (0, 8)[phase]
        c.tri((16, 14), (0, 6 + up), (4, 20), BLUE)
        c.tri((16, 14), (32, 6 + up), (28, 20), BLUE)
        c.disc(16, 16, 7, DARK, 8)
        c.eye(13, 14, 2)
        c.eye(19, 14, 2)
        c.tri((14, 22), (18, 22), (16, 26), WHITE)
    return draw


def vurlo(phase):
    def draw(c):
        c.disc(16, 16, 13, TEAL)
        c.disc(16, 16, 10, YELLOW)
        c.eye(16, 15, 5)
        for i in range(8):
            x, y = ((16, 1), (27, 5), (31, 16), (27, 27), (16, 31), (5, 27), (1, 16), (5, 5))[(i + phase) % 8]
            if i % 2 == 0:
                c.disc(x, y, 2, TEAL)
    return draw


def boss(pose):
    def draw(c):
        c.disc(48, 56, 36, BROWN, 38)          # body
        c.disc(48, 62, 24, TAN, 26)            # belly
        c.disc(48, 24, 20, BROWN)              # head
        c.eye(40, 22, 5)
        c.eye(56, 22, 5)
        c.rect(38, 34, 20, 4, DARK)            # mouth
        if pose == "hurt":
            for i in range(8):
                c.px(36 + i, 18 + i, RED)
                c.px(62 - i, 18 + i, RED)
            c.rect(38, 34, 20, 4, RED)
        if pose == "throw":
            c.rect(4, 20, 20, 10, BROWN)       # raised arm, the stone leaving it
            c.disc(6, 16, 8, STONE)
        else:
            c.rect(10, 50, 10, 24, BROWN)
        c.rect(76, 50, 10, 24, BROWN)
        c.rect(26, 86, 16, 10, WOOD_DARK)      # feet
        c.rect(54, 86, 16, 10, WOOD_DARK)
        lift = 2 if pose == "idle1" else 0
        c.tri((30, 6 + lift), (38, 8), (32, -4 + lift), GOLD)
        c.tri((58, 8), (66, 6 + lift), (64, -4 + lift), GOLD)
    return draw


def piece(i):
    """One of the eight bits the boss bursts into."""
    def draw(c):
        colour = (BROWN, TAN, BROWN, GOLD, BROWN, TAN, DARK, BROWN)[i]
        c.disc(12, 12, 10 - i % 3, EDGE)
        c.disc(12, 12, 8 - i % 3, colour)
        if i % 2:
            c.eye(12, 11, 3)
    return draw


def burst(size):
    """A puff of the explosion effect, growing over its frames."""
    def draw(c):
        r = 6 + size * 4
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            c.disc(16 + dx * r * 0.6, 16 + dy * r * 0.6, r * 0.55, ORANGE)
        c.disc(16, 16, r * 0.7, YELLOW)
        c.disc(16, 16, r * 0.35, WHITE)
    return draw


def corba_shot(c):
    c.disc(6, 6, 6, PURPLE)
    c.disc(5, 5, 3, PINK)


def stone_shot(c):
    c.disc(8, 8, 8, EDGE)
    c.disc(8, 8, 6.5, STONE)
    c.disc(6, 6, 2.5, STONE_LIGHT)


sprite("rock", 32, 24, rock)
for i in range(3):
    sprite(f"fire_{i}", 32, 32, fire(i))
sprite("boulder", 52, 52, boulder)
sprite("icicle", 20, 40, icicle, pivot=(0.5, 1.0))
sprite("inaminate_flower", 32, 48, big_flower)
for i in range(2):
    sprite(f"coyote_{i}", 40, 32, coyote(i))
sprite("platform", 64, 16, slab(STONE_LIGHT, STONE))
sprite("platform_drop", 64, 16, slab(TAN, BROWN, cracks=True))
sprite("sky_lift", 64, 16, lift)
sprite("jump_pop_0", 32, 16, jump_pad(0))
sprite("jump_pop_1", 32, 16, jump_pad(6))
for i in range(2):
    sprite(f"walker_{i}", 32, 32, walker(i))
for i in range(2):
    sprite(f"snail_{i}", 32, 24, snail(i))
sprite("frog_idle", 32, 32, frog(False))
sprite("frog_jump", 32, 32, frog(True))
for name, draw in (("octopi", octopi), ("drusk", drusk), ("vurlo", vurlo)):
    for i in range(2):
        sprite(f"{name}_{i}", 32, 32, draw(i), pivot=(0.5, 0.5))
for pose in ("idle0", "idle1", "throw", "hurt"):
    sprite("boss_" + pose, 96, 96, boss(pose))
for i in range(8):
    sprite(f"image-{i + 1}", 24, 24, piece(i), pivot=(0.5, 0.5))
for i in range(3):
    sprite(f"explosion_{i}", 32, 32, burst(i), pivot=(0.5, 0.5))
sprite("corba_bullet", 12, 12, corba_shot, pivot=(0.5, 0.5))
sprite("stone_bullet", 16, 16, stone_shot, pivot=(0.5, 0.5))

clip("fire_flicker", ["fire_0", "fire_1", "fire_2", "fire_1"], 0.1)
clip("coyote_run", ["coyote_0", "coyote_1"], 0.12)
clip("jump_pop_bounce", ["jump_pop_1", "jump_pop_0"], 0.12, loop=False)
clip("walker_walk", ["walker_0", "walker_1"], 0.2)
clip("snail_crawl", ["snail_0", "snail_1"], 0.5)
clip("frog_idle", ["frog_idle"], 0.5)
clip("frog_jump", ["frog_jump"], 0.5, loop=False)
for name in ("octopi", "drusk", "vurlo"):
    clip(name + "_fly", [name + "_0", name + "_1"], 0.2)
clip("explosion", ["explosion_0", "explosion_1", "explosion_2"], 0.1, loop=False)
clip("boss_idle", ["boss_idle0", "boss_idle1"], 0.4)
clip("boss_attack", ["boss_throw"], 0.583, loop=False)  # as long as the boss's throw
clip("boss_hurt", ["boss_hurt", "boss_idle0"], 0.2, loop=False)


# ---------------------------------------------------------------- templates

class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def renderer(art, order=2):
    return {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/objects/" + art, "sortingOrder": order}}


def animator(default_clip, play_on_start=True):
    fields = {"defaultClip": default_clip}
    if not play_on_start:
        fields["playOnStart"] = False
    return {"type": "Host::SpriteAnimator", "fields": fields}


def box(w, h, offset=(0, 0), trigger=False):
    fields = {"size": [w, h]}
    if offset != (0, 0):
        fields["offset"] = list(offset)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "Host::BoxCollider2D", "fields": fields}


def body(kind, gravity=1, mass=1, freeze=True):
    # bodyType: 0 dynamic, 1 kinematic
    fields = {"bodyType": {"dynamic": 0, "kinematic": 1}[kind], "gravityScale": gravity, "mass": mass}
    if freeze:
        fields["freezeRotation"] = True
    return {"type": "Host::Rigidbody2D", "fields": fields}


def obj(ids, name, components, tag=None, layer=TRIGGER_LAYER, position=None, children=None):
    o = {"id": ids(), "name": name}
    if tag:
        o["tag"] = tag
    o["layer"] = layer
    if position is not None:
        o["position"] = list(position)
    o["components"] = [dict({"id": c.pop("id", None) or ids()}, **c) for c in components]
    if children:
        o["children"] = children
    return o


def with_id(comp, i):
    comp["id"] = i
    return comp


TEMPLATES = {}


def hazard(name, kind, art, collider, extra=(), fields=None, anim=None, children=None, ids=None):
    ids = ids or Ids()
    comps = list(extra) + [collider, renderer(art)]
    if anim:
        comps.append(animator(anim))
    comp = {"type": kind}
    if fields:
        comp["fields"] = fields
    comps.append(comp)
    TEMPLATES[name] = obj(ids, name, comps, tag="Inaminate", children=children)


# Hazards sit on the trigger layer: the character walks into them (its rays ignore that
# layer) and the hero's trigger box meets them. The rock and the fire are static triggers.
hazard("Rock", "InaminateRock", "rock", box(0.9, 0.7, (0, 0.35), trigger=True), fields={"score": 50})
hazard("Fire", "InaminateFire", "fire_0", box(0.8, 0.9, (0, 0.45), trigger=True), anim="fire_flicker")
# The boulder is solid so that it lands on and rolls along the ground once woken; it waits
# kinematic until then.
hazard("Boulder", "InaminateBoulder", "boulder",
       {"type": "Host::CircleCollider2D", "fields": {"radius": 0.8, "offset": [0, 0.8]}},
       extra=[body("kinematic", mass=5)], fields={"score": 100, "speed": 3})
# The icicle hangs from its root; it falls when anything on the trigger layer (the character
# and the hero) crosses the line from A to B, drawn below it at the hero's height.
ids = Ids()
icicle_id = 1
a_id, b_id = 90, 91
hazard("Icicle", "InaminateIcicle", "icicle", box(0.5, 1.2, (0, -0.6), trigger=True),
       extra=[body("kinematic")], ids=ids,
       fields={"score": 50, "a": {"ref": a_id}, "b": {"ref": b_id}, "mask": mask("Ignore Raycast")},
       children=[{"id": a_id, "name": "A", "position": [-3, -4, 0]},
                 {"id": b_id, "name": "B", "position": [0, -4, 0]}])

# The flower is only an area: untagged, so the hero passes it unharmed. The first time the
# player walks in, it calls a coyote up at SpawnPoint, ahead at ground height.
ids = Ids()
TEMPLATES["InaminateFlower"] = obj(ids, "InaminateFlower", [
    box(1, 2, (0, 1), trigger=True), renderer("inaminate_flower", order=1),
    {"type": "InaminateFlower", "fields": {"SpawnPoint": {"ref": 90}}}],
    children=[{"id": 90, "name": "SpawnPoint", "position": [8, 0, 0]}])


def walker_like(name, art, clip_name, fields, size=(0.8, 0.9)):
    """A grounded enemy: kinematic until it dies (its death fall makes it dynamic), with a
    trigger box the hero, his bullets and the camera's wake-up area meet."""
    ids = Ids()
    TEMPLATES[name] = obj(ids, name, [
        body("kinematic"), box(size[0], size[1], (0, size[1] / 2), trigger=True), renderer(art, order=3),
        animator(clip_name), {"type": "EnemyMovement", "fields": fields}], tag="Enemy")


walker_like("EnemyWalker", "walker_0", "walker_walk",
            {"score": 100, "speed": 1.5, "direction": "Left", "IsShoot": True, "fireRate": 3})
walker_like("EnemySnail", "snail_0", "snail_crawl",
            {"score": 100, "speed": 6, "direction": "Left", "IsSnail": True}, size=(0.9, 0.7))
# The flower's coyote runs at the hero and does not shoot.
walker_like("enm_coyote", "coyote_0", "coyote_run",
            {"score": 100, "speed": 4, "direction": "Left"}, size=(1.1, 0.9))

# The frog hops under gravity, so it has a solid dynamic box; its ground rays look for the
# ground and the platforms.
ids = Ids()
TEMPLATES["EnemyFrog"] = obj(ids, "EnemyFrog", [
    body("dynamic"), box(0.8, 0.7, (0, 0.35)), renderer("frog_idle", order=3), animator("frog_idle"),
    {"type": "EnemyBrogg", "fields": {
        "EAnim": {"idle": "frog_idle", "jump": "frog_jump"}, "score": 200, "speed": 2, "timeInGround": 1.5,
        "jumpHeight": 6, "mask": mask("Default", "Platform")}}], tag="Enemy")

# Path flyers, centre-rooted. The level's enemy controller gives each a random pass time; the
# template's is used until then.
FLYERS = {
    "enm_octopi": ([[0, 3, 0]], "yoyo", 3),                                # bobs up and down
    "enm_drusk": ([[-2, -2.5, 0], [-4, 0, 0]], "yoyo", 3),                 # swoops down and up
    "enm_vurlo": ([[-1.5, 1.5, 0], [0, 3, 0], [1.5, 1.5, 0], [0, 0, 0]], "Restart", 4),  # circles
}
for name, (points, loop, seconds) in FLYERS.items():
    art = name[4:]
    ids = Ids()
    TEMPLATES[name] = obj(ids, name, [
        body("kinematic", gravity=0), box(0.8, 0.8, trigger=True), renderer(art + "_0", order=3),
        animator(art + "_fly"), {"type": "Host::TweenPath", "fields": {"points": points}},
        {"type": "EnemyPath", "fields": {"score": 200, "timeRun": seconds, "loopType": loop}}], tag="Enemy")

# Platforms: solid boxes on the platform layer, top 0.5 above the root. The hero rides one by
# becoming its child; a drop platform gets its falling body when first stood on.
ids = Ids()
TEMPLATES["PlatformMove"] = obj(ids, "PlatformMove", [
    box(2, 0.5, (0, 0.25)), renderer("platform", order=1),
    with_id({"type": "Host::TweenPath", "fields": {"points": [[3, 0, 0]]}}, 50),
    {"type": "PlatformMovement", "fields": {"path": {"ref": 50}, "timeRun": 2, "loopType": "yoyo", "IsStart": True}}],
    layer=PLATFORM_LAYER)
ids = Ids()
TEMPLATES["PlatformDrop"] = obj(ids, "PlatformDrop", [
    box(2, 0.5, (0, 0.25)), renderer("platform_drop", order=1),
    {"type": "PlatformMovement", "fields": {"IsDrop": True}}], layer=PLATFORM_LAYER)

# The jump pad: solid on the item layer so the character stands on it and the hero's pad rays
# find it. A normal jump rises at most 2.5; the pad throws the hero 5 high.
ids = Ids()
TEMPLATES["JumpPop"] = obj(ids, "JumpPop", [
    box(1, 0.5, (0, 0.25)), renderer("jump_pop_0", order=1), animator("jump_pop_bounce", play_on_start=False),
    {"type": "JumpPop", "fields": {"jumpValue": 5}}], tag="JumpPop", layer=ITEM_LAYER)

# The sky passage: the waiting area on the root, the lift (a platform) on the ground under it.
# Waiting a second on the lift sends it 7 up; at CollideSky the hero is put at PointEnd, and
# once he has come back down to CollideGround's height he is put there.
ids = Ids()
LIFT, LIFT_MOVER, SKY, GROUND, END = 60, 61, 62, 63, 64
TEMPLATES["SkyPassage"] = obj(ids, "SkyPassage", [
    box(1.6, 1.5, (0, 1.25), trigger=True),
    {"type": "GotoSky", "fields": {"PlatformMovement": {"ref": LIFT_MOVER}, "collideSky": {"ref": SKY},
                                   "collideGround": {"ref": GROUND}, "pointEnd": {"ref": END}}}],
    children=[
        {"id": LIFT, "name": "Lift", "layer": PLATFORM_LAYER, "components": [
            {"id": 70, "type": "Host::BoxCollider2D", "fields": {"size": [2, 0.5], "offset": [0, 0.25]}},
            {"id": 71, "type": "Host::SpriteRenderer", "fields": {"sprite": "game/objects/sky_lift", "sortingOrder": 1}},
            {"id": 72, "type": "Host::TweenPath", "fields": {"points": [[0, 7, 0]]}},
            {"id": LIFT_MOVER, "type": "PlatformMovement", "fields": {"path": {"ref": 72}, "startTime": 1, "timeRun": 3}}]},
        {"id": SKY, "name": "CollideSky", "position": [0, 6.5, 0]},
        {"id": END, "name": "PointEnd", "position": [2, 9, 0]},
        {"id": GROUND, "name": "CollideGround", "position": [12, 1, 0]},
    ])

# The boss, grounded, about 3 x 3. Its hurt area is larger than its deadly body, so a hero
# bullet reaches it first and counts before the body gives the bullet back.
ids = Ids()
TIP = 80
TEMPLATES["Boss"] = obj(ids, "Boss", [
    renderer("boss_idle0", order=3), animator("boss_idle"),
    {"type": "Boss", "fields": {"fireRate": 3, "GunTip": {"ref": TIP}}}], tag="Enemy",
    children=[
        {"id": 81, "name": "BossHurt", "layer": TRIGGER_LAYER, "components": [
            {"id": 82, "type": "Host::BoxCollider2D", "fields": {"size": [2.8, 2.9], "offset": [0, 1.45], "isTrigger": True}},
            {"id": 83, "type": "BossHurt"}]},
        {"id": 84, "name": "Body", "tag": "Enemy", "layer": TRIGGER_LAYER, "components": [
            {"id": 85, "type": "Host::BoxCollider2D", "fields": {"size": [2.2, 2.5], "offset": [0, 1.25], "isTrigger": True}}]},
        {"id": TIP, "name": "GunTip", "position": [-1.4, 2.2, 0]},
    ])

# Pooled shots and pieces. A walker's shot leaves from its root at its feet, so the shot's
# box and picture sit at mouth height above the shot's own root.
TEMPLATES["corba_bullet"] = obj(Ids(), "corba_bullet", [
    box(0.3, 0.3, (0, 0.45), trigger=True),
    {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/objects/corba_bullet", "sortingOrder": 3}},
    {"type": "EnemyBullet", "fields": {"Speed": 3}}], tag="BulletEnemy")
TEMPLATES["stone_bullet"] = obj(Ids(), "stone_bullet", [
    {"type": "Host::Rigidbody2D", "fields": {"gravityScale": 1, "mass": 1}},
    {"type": "Host::CircleCollider2D", "fields": {"radius": 0.25, "isTrigger": True}},
    renderer("stone_bullet", order=3), {"type": "BulletEnemyGrenade", "fields": {"InitialAngle": 45}}],
    tag="BulletEnemy")
# The effect left where a hazard or an enemy is destroyed; it gives itself back to its pool.
TEMPLATES["Explosion"] = obj(Ids(), "Explosion", [
    renderer("explosion_0", order=4), animator("explosion"), {"type": "Explosion", "fields": {"timeDestroy": 0.5}}],
    layer=DEFAULT_LAYER)
# The boss's burst picks each piece's picture by name ("image-1".."image-8").
TEMPLATES["boss_death"] = obj(Ids(), "boss_death", [
    {"type": "Host::Rigidbody2D", "fields": {"gravityScale": 1, "mass": 1}}, renderer("image-1", order=3)])


def shift_picture(template, dy):
    """Moves the sprite with the collider: the renderer draws at the root, so the walker's
    shot is drawn from a child lifted to mouth height."""
    comps = template["components"]
    pic = next(c for c in comps if c["type"] == "Host::SpriteRenderer")
    comps.remove(pic)
    template["children"] = [{"id": 20, "name": "Sprite", "position": [0, dy, 0], "components": [pic]}]


shift_picture(TEMPLATES["corba_bullet"], 0.45)


def dump_object(o, indent):
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children") and v is not None}
    parts = [json.dumps(head)[1:-1]]
    text = pad + "{\n" + pad + "  " + parts[0]
    if o.get("components"):
        lines = ",\n".join(pad + "    " + json.dumps(c) for c in o["components"])
        text += ',\n' + pad + '  "components": [\n' + lines + "\n" + pad + "  ]"
    if o.get("children"):
        kids = ",\n".join(dump_object(c, indent + 4) for c in o["children"])
        text += ',\n' + pad + '  "children": [\n' + kids + "\n" + pad + "  ]"
    return text + "\n" + pad + "}"


def dump(o):
    """One line per component, as the other templates are written."""
    return '{\n  "objects": [\n' + dump_object(o, 4) + "\n  ]\n}\n"


def main():
    out = parser(__doc__).parse_args().out
    (out / "game").mkdir(parents=True, exist_ok=True)
    (out / "resources").mkdir(parents=True, exist_ok=True)
    write_png(out / "game" / "objects.png", img[:_cursor["y"] + _cursor["row"]])
    atlas = {"image": "objects.png", "pixelsPerUnit": PPU, "sprites": SPRITES, "clips": CLIPS}
    (out / "game" / "objects.atlas.json").write_text(json.dumps(atlas, indent=1) + "\n")
    for name, o in TEMPLATES.items():
        (out / "resources" / (name + ".template.json")).write_text(dump(o))


if __name__ == "__main__":
    main()
