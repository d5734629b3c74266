#!/usr/bin/env python3
"""Draws the eggs, the items they release, fruit and the two followers into one atlas
(assets/game/items.png with assets/game/items.atlas.json) and writes the templates the level
and the pools make them from (assets/resources/<Name>.template.json). Standard library only."""
import json

from assets_out import parser
from layers import layer
from pixel_art import Shapes, write_png

CELL, COLS, ROWS, PPU = 16, 8, 3, 32
W, H = CELL * COLS, CELL * ROWS
img = [[(0, 0, 0, 0)] * W for _ in range(H)]
TRIGGER_LAYER = layer("Ignore Raycast")  # the character's rays pass through it; the hero's trigger meets it

WHITE, SHELL_SPOT = (245, 240, 225, 255), (90, 160, 70, 255)
HIDDEN_SHELL, HIDDEN_SPOT = (230, 210, 150, 255), (170, 90, 40, 255)
WOOD, STONE, EDGE = (130, 80, 40, 255), (150, 150, 160, 255), (90, 90, 100, 255)
RED, DARK, YELLOW, ORANGE = (200, 40, 40, 255), (40, 40, 40, 255), (255, 220, 60, 255), (250, 140, 30, 255)
GREEN, PURPLE, PINK, BLUE = (60, 170, 60, 255), (110, 50, 140, 255), (250, 150, 200, 255), (120, 190, 250, 255)
GOLD, SKIN = (230, 180, 40, 255), (240, 190, 140, 255)


class Cell(Shapes):
    def __init__(self, col, row):
        self.x0, self.y0, self.w, self.h = col * CELL, row * CELL, CELL, CELL

    def px(self, x, y, c):
        if 0 <= x < CELL and 0 <= y < CELL:
            img[self.y0 + y][self.x0 + x] = c


SPRITES = []


def sprite(name, col, row, draw):
    draw(Cell(col, row))
    SPRITES.append({"name": name, "rect": [col * CELL, row * CELL, CELL, CELL], "pivot": [0.5, 0.5]})


def egg(shell, spot):
    def draw(c):
        c.disc(8, 8.5, 5.5, shell, 7)
        for x, y in ((6, 6), (10, 9), (7, 12)):
            c.disc(x, y, 1.3, spot)
    return draw


def stone_axe(c):
    for i in range(3, 14):
        c.px(i, 15 - i, WOOD)
        c.px(i + 1, 15 - i, WOOD)
    c.disc(11.5, 4.5, 3.6, EDGE)
    c.disc(11.5, 4.5, 2.8, STONE)


def skateboard(c):
    c.rect(1, 8, 14, 2, RED)
    c.disc(4, 11.5, 1.6, DARK)
    c.disc(12, 11.5, 1.6, DARK)


def milk(c):
    c.rect(5, 4, 6, 10, WHITE)
    c.rect(6, 2, 4, 2, BLUE)
    c.rect(5, 8, 6, 2, BLUE)


def flower(c):
    c.rect(7, 8, 2, 7, GREEN)
    for x, y in ((8, 3), (5, 6), (11, 6), (6, 9), (10, 9)):
        c.disc(x, y, 2.2, PINK)
    c.disc(8, 6.5, 1.8, YELLOW)


def eggplant(c):
    c.disc(8, 9.5, 4.5, PURPLE, 5.5)
    c.rect(6, 2, 4, 2, GREEN)


def fairy(c):
    c.disc(4.5, 7, 3, BLUE, 4)
    c.disc(11.5, 7, 3, BLUE, 4)
    c.disc(8, 5, 2, SKIN)
    c.rect(7, 7, 2, 6, PINK)


def control_pad(c):
    c.rect(2, 5, 12, 7, DARK)
    c.rect(4, 7, 3, 1, WHITE)
    c.rect(5, 6, 1, 3, WHITE)
    c.disc(10.5, 7.5, 1, RED)
    c.disc(12, 9, 1, YELLOW)


def bonus_pot(c):
    c.disc(8, 10, 5.5, WOOD, 4.5)
    c.rect(4, 4, 8, 2, WOOD)
    for x in (5, 8, 11):
        c.disc(x, 4, 1.5, GOLD)


def fireball(c):
    c.disc(8, 8, 7, (200, 40, 20, 255))
    c.disc(8, 8, 5, ORANGE)
    c.disc(7, 7, 2.5, (255, 230, 90, 255))


def key(c):
    c.disc(5, 8, 3, GOLD)
    c.disc(5, 8, 1.3, (0, 0, 0, 0))
    c.rect(8, 7, 7, 2, GOLD)
    c.rect(12, 9, 1, 2, GOLD)
    c.rect(14, 9, 1, 3, GOLD)


def ruby_ring(c):
    c.disc(8, 10, 4.5, GOLD)
    c.disc(8, 10, 3, (0, 0, 0, 0))
    c.disc(8, 4.5, 2.5, RED)


def honey_bee(c):
    c.disc(8, 9, 5, YELLOW, 4)
    c.rect(6, 5, 1, 8, DARK)
    c.rect(9, 5, 1, 8, DARK)
    c.disc(6, 4, 2.5, WHITE)
    c.disc(10, 4, 2.5, WHITE)


def doll(c):
    c.disc(8, 4.5, 3, SKIN)
    c.rect(5, 8, 6, 6, RED)
    c.rect(5, 2, 6, 1, (90, 50, 20, 255))


def fruit(c):
    c.disc(8, 9.5, 5, RED)
    c.rect(8, 2, 1, 3, WOOD)
    c.disc(10.5, 3.5, 1.6, GREEN)


sprite("egg", 0, 0, egg(WHITE, SHELL_SPOT))
sprite("hidden_egg", 1, 0, egg(HIDDEN_SHELL, HIDDEN_SPOT))
sprite("fruit", 2, 0, fruit)
sprite("stone_axe", 0, 1, stone_axe)
sprite("skateboard", 1, 1, skateboard)
sprite("milk", 2, 1, milk)
sprite("flower", 3, 1, flower)
sprite("eggplant", 4, 1, eggplant)
sprite("fairy", 5, 1, fairy)
sprite("control_pad", 6, 1, control_pad)
sprite("bonus_pot", 7, 1, bonus_pot)
sprite("fireball", 0, 2, fireball)
sprite("key", 1, 2, key)
sprite("ruby_ring", 2, 2, ruby_ring)
sprite("honey_bee", 3, 2, honey_bee)
sprite("extra_life_doll", 4, 2, doll)


def renderer(art, enabled=True):
    comp = {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/items/" + art, "sortingOrder": 2}}
    if not enabled:
        comp["enabled"] = False  # shown by the game when the time comes
    return comp


def template(name, tag, components):
    comps = [dict({"id": i + 2}, **c) for i, c in enumerate(components)]
    obj = {"id": 1, "name": name}
    if tag:
        obj["tag"] = tag
    obj.update({"layer": TRIGGER_LAYER, "components": comps})
    return {"objects": [obj]}


def trigger(size=0.5):
    return {"type": "Host::BoxCollider2D", "fields": {"size": [size, size], "isTrigger": True}}


# Eggs fall and land on the level geometry: a body, a solid box, and (hidden ones) a trigger
# area reaching down to the ground under the egg, which the character has to enter before the
# hero can pop it. Hidden eggs hang without gravity until popped.
EGG_BODY = {"type": "Host::Rigidbody2D", "fields": {"gravityScale": 1, "mass": 1, "freezeRotation": True}}
HIDDEN_BODY = {"type": "Host::Rigidbody2D", "fields": {"gravityScale": 0, "mass": 1, "freezeRotation": True}}
TEMPLATES = {
    "ItemEgg": template("ItemEgg", "Egg", [
        EGG_BODY, {"type": "Host::BoxCollider2D", "fields": {"size": [0.4, 0.5]}}, renderer("egg"),
        {"type": "ItemEgg", "fields": {"widthEgg": 0.5}}]),
    "ItemHiddenEgg": template("ItemHiddenEgg", "Egg", [
        HIDDEN_BODY, {"type": "Host::BoxCollider2D", "fields": {"size": [0.4, 0.5]}},
        {"type": "Host::BoxCollider2D", "fields": {"size": [1, 3], "offset": [0, -1.75], "isTrigger": True}},
        renderer("hidden_egg", enabled=False), {"type": "ItemHiddenEgg", "fields": {"widthEgg": 0.5}}]),
    "ItemFruit": template("ItemFruit", "ItemChild", [
        trigger(), renderer("fruit", enabled=False), {"type": "ItemFruit", "fields": {"score": 100, "bars": 1}}]),
}
ITEMS = {  # pooled name: (component, sprite, fields)
    "StoneAx": ("StoneAx", "stone_axe", None),
    "Skateboard": ("Skateboard", "skateboard", None),
    "Milk": ("Milk", "milk", None),
    "Flower": ("Flower", "flower", None),
    "LumifaeFairy": ("LumifaeFairy", "fairy", None),
    "EggPlant": ("EggPlant", "eggplant", None),
    "OtherControlPad": ("OtherControlPad", "control_pad", {"score": 500}),
    "OtherBonusPot": ("OtherBonusPot", "bonus_pot", {"score": 500}),
    "HiddenFireBall": ("HiddenFireBall", "fireball", None),
    "HiddenMilk": ("HiddenMilk", "milk", None),
    "HiddenKey": ("HiddenKey", "key", None),
    "HiddenRubyRing": ("HiddenRubyRing", "ruby_ring", {"score": 100}),
    "HiddenExtraLifeDoll": ("HiddenExtraLifeDoll", "extra_life_doll", None),
    "HiddenHoneyBee": ("HiddenHoneyBee", "honey_bee", None),
}
for name, (component, art, fields) in ITEMS.items():
    comp = {"type": component}
    if fields:
        comp["fields"] = fields
    TEMPLATES[name] = template(name, "ItemChild", [trigger(), renderer(art), comp])
# The followers are only seen: no collider, no tag.
for name, art in (("Follow_EggPlant", "eggplant"), ("Follow_LumifaeFairy", "fairy")):
    TEMPLATES[name] = template(name, None, [renderer(art), {"type": "Follow", "fields": {"speed": 5}}])

def dump(doc):
    """One line per component, as the other templates are written."""
    obj = doc["objects"][0]
    head = {k: v for k, v in obj.items() if k != "components"}
    lines = ",\n".join("        " + json.dumps(c) for c in obj["components"])
    top = json.dumps(head)[1:-1]
    return '{\n  "objects": [\n    {\n      ' + top + ',\n      "components": [\n' + lines + "\n      ]\n    }\n  ]\n}\n"


def main():
    out = parser(__doc__).parse_args().out
    (out / "game").mkdir(parents=True, exist_ok=True)
    (out / "resources").mkdir(parents=True, exist_ok=True)
    write_png(out / "game" / "items.png", img)
    atlas = {"image": "items.png", "pixelsPerUnit": PPU, "sprites": SPRITES}
    (out / "game" / "items.atlas.json").write_text(json.dumps(atlas, indent=1) + "\n")
    for name, doc in TEMPLATES.items():
        (out / "resources" / (name + ".template.json")).write_text(dump(doc))


if __name__ == "__main__":
    main()
