#!/usr/bin/env python3
"""Writes assets/scenes/CombatDemo.scene.json and the stone it throws,
assets/resources/combat/Stone.template.json, from tools/demos/CombatDemo.combat: a one-screen
level drawn as rows of characters with a keyboard character that has health, a sword on action
button 0 (key C) and three stones on action button 1 (key V), and a training dummy that takes
hits through its hurt box: it shows each hit ("Animation Only" damage movement), logs its
animation states and is destroyed a while after its one life is gone."""
import copy
import json
import pathlib

import demo_character
from assets_out import parser
from layers import layer
from make_demo_scene import HALF_HEIGHT, cell_to_world, ground_runs, read_demo

SOURCE = pathlib.Path(__file__).resolve().parent / "demos" / "CombatDemo.combat"
STONE = "combat/Stone"
HALF_W, HALF_H = demo_character.HALF_WIDTH, demo_character.HALF_HEIGHT

# Kinetra values the rows name.
MELEE, PROJECTILE = 0, 1
ANY = 3
ATTACK_SLASH, ATTACK_THROW = 1503, 1508
PHYSICAL = 1
DESTROY_CHARACTER = 32


def hurt_box(oid):
    """The child that hit boxes touch: a trigger the size of the body, on a layer no ray sees."""
    return {"name": "HurtBox", "layer": layer("Ignore Raycast"), "components": [
        {"type": "Host::BoxCollider2D", "fields": {"size": [2 * HALF_W, 2 * HALF_H], "isTrigger": True}},
        {"id": oid, "type": "Kinetra::CharacterHurtBox"}]}


def hero(start, settings):
    stones = int(settings.get("stones", 3))
    components = demo_character.components()
    components[0]["fields"] = {"actionButtons": ["C", "V"]}
    sword = {"name": "Sword", "layer": layer("Ignore Raycast"), "position": [HALF_W + 0.5, 0, 0], "components": [
        # off until a swing opens it
        {"type": "Host::BoxCollider2D", "enabled": False, "fields": {"size": [1, 1], "isTrigger": True}},
        {"id": 30, "type": "Kinetra::CharacterHitBox"}]}
    attacks = [
        {"name": "Sword", "attackType": MELEE, "attackLocation": ANY, "animation": ATTACK_SLASH,
         "attackTime": 0.3, "attackHitBoxStart": 0.25, "attackHitBoxEnd": 0.75, "actionButtonIndex": 0,
         "hitBox": {"ref": 30}, "damageType": PHYSICAL, "damageAmount": 1},
        {"name": "Stone", "attackType": PROJECTILE, "attackLocation": ANY, "animation": ATTACK_THROW,
         "attackTime": 0.3, "projectileDelay": 0.1, "actionButtonIndex": 1, "damageType": PHYSICAL,
         "damageAmount": 1, "projectileTemplate": {"template": STONE}, "ammoType": "stone"},
    ]
    return {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": components + [
            {"type": "Kinetra::CharacterHealth", "fields": {
                "startingLives": 3, "maxLives": 3, "startingHealth": 3, "maxHealth": 3, "invulnerableTime": 1}},
            {"type": "Kinetra::ItemManager", "fields": {
                "collectibleItems": [{"type": "stone", "max": stones, "startingCount": stones}]}},
            {"type": "Kinetra::BasicAttacks", "fields": {"attacks": attacks}},
        ],
        "children": [hurt_box(31), sword, demo_character.sprite()],
    }


def dummy(start, settings):
    components = copy.deepcopy(demo_character.components())
    components[0] = {"id": 13, "type": "Kinetra::DisabledInput"}  # stands still
    components[3]["fields"]["input"] = {"ref": 13}
    return {
        "id": 12, "name": "Dummy", "position": [start[0], start[1], 0],
        "components": components + [
            {"type": "Kinetra::DamageMovement", "fields": {
                "movementType": "DamageMovement_AnimationOnly",
                "movementData": [{"floatValue": 0.3}, {"boolValue": False}]}},
            {"type": "Kinetra::CharacterHealth", "fields": {
                "startingHealth": int(settings.get("dummy_health", 3)),
                "maxHealth": int(settings.get("dummy_health", 3)),
                "startingLives": 1, "maxLives": 1,
                "invulnerableTime": float(settings.get("dummy_invulnerable", 0.5)),
                "deathActions": [{"actionType": DESTROY_CHARACTER,
                                  "delay": float(settings.get("dummy_remove_after", 1))}]}},
            {"type": "Kinetra::AnimationBridge_DebugLog"},
        ],
        "children": [hurt_box(32), {
            "name": "Sprite", "position": [0, -HALF_H, 0], "scale": [1.6, 1.6, 1],
            "components": [{"type": "Host::SpriteRenderer", "fields": {
                "sprite": "game/objects/walker_0", "sortingOrder": 4}}]}],
    }


def stone():
    """Flies at 8 units a second, gone on the first enemy or scenery it touches."""
    return {"objects": [{
        "id": 1, "name": "Stone",
        "components": [
            {"type": "Kinetra::Projectile", "fields": {
                "speed": 8, "destroyOnEnemyHit": True, "destroyOnSceneryHit": True,
                "projectileHitBox": {"ref": 3}}},
        ],
        "children": [{"name": "Sprite", "scale": [0.5, 0.5, 1], "components": [
            {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/objects/rock", "sortingOrder": 6}}]},
            {"name": "HitBox", "layer": layer("Ignore Raycast"), "components": [
            {"type": "Host::CircleCollider2D", "fields": {"radius": 0.2, "isTrigger": True}},
            {"id": 3, "type": "Kinetra::ProjectileHitBox"}]}],
    }]}


def level(rows, source, marks="HD", lift=HALF_H):
    """The camera and the ground of a one-screen demo drawn as rows, and where each of `marks`
    stands: `lift` above the bottom of its cell (by default the character's feet on it)."""
    objects = [{"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                "components": [{"type": "Host::Camera",
                                "fields": {"orthographicSize": HALF_HEIGHT, "backgroundColor": [0.42, 0.68, 0.92, 1]}}]}]
    places = {}
    for r, row in enumerate(rows):
        for c, w in ground_runs(row):
            x, y = cell_to_world(rows, c, r)
            surface = r == 0 or rows[r - 1][c] != "#"
            objects.append({
                "name": "Ground", "position": [x + (w - 1) / 2, y, 0],
                "components": [
                    {"type": "Host::BoxCollider2D", "fields": {"size": [w, 1]}},
                    {"type": "Host::SpriteRenderer", "fields": {
                        "sprite": "sample/sprites/ground" if surface else "sample/sprites/earth",
                        "drawMode": "tiled", "size": [w, 1]}},
                ],
            })
        for c, ch in enumerate(row):
            if ch in marks:
                x, y = cell_to_world(rows, c, r)
                places[ch] = (x, y - 0.5 + lift)
    if set(places) != set(marks):
        raise SystemExit(f"{source.name}: the rows place one each of " + ", ".join(f"'{m}'" for m in marks))
    return objects, places


def build(settings, rows):
    objects, places = level(rows, SOURCE)
    return objects + [hero(places["H"], settings), dummy(places["D"], settings)]


def main():
    out = parser(__doc__).parse_args().out
    settings, rows = read_demo(SOURCE)
    scene = out / "scenes" / "CombatDemo.scene.json"
    template = out / "resources" / (STONE + ".template.json")
    for path, doc in ((scene, {"objects": build(settings, rows)}), (template, stone())):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(doc, indent=1) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
