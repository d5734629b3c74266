#!/usr/bin/env python3
"""Writes assets/scenes/EnemyDemo.scene.json from tools/demos/EnemyDemo.enemy: a one-screen room
drawn as rows of characters with a keyboard character that has health and a sword on action
button 0 (key C), and three framework enemies: a patroller whose decider (PatrolToAttack) sends
it from its patrol to an attack animation when the character is close in front of it, a flyer
going up and down, and a faller that walks off a ledge with its own feet and side rays, falls,
lands and turns at the wall. The patroller and the faller log their animation states."""
import json
import pathlib

import demo_character
from assets_out import parser
from layers import layer
from make_combat_demo import hurt_box, level
from make_demo_scene import read_demo

SOURCE = pathlib.Path(__file__).resolve().parent / "demos" / "EnemyDemo.enemy"

# Kinetra values the rows name.
MELEE, ANY = 0, 3
ATTACK_SLASH, ATTACK = 1503, 1500
PHYSICAL = 1
DEFAULT, ATTACKING, PATROL = 0, 2, 5
PATROLLER_LIFT = 0.3  # the patroller's origin above its feet: its look-ahead ray starts below its own hurt box


def hero(start):
    components = demo_character.components()
    components[0]["fields"] = {"actionButtons": ["C"]}
    sword = {"name": "Sword", "layer": layer("Ignore Raycast"), "position": [demo_character.HALF_WIDTH + 0.5, 0, 0],
             "components": [
                 {"type": "Host::BoxCollider2D", "enabled": False, "fields": {"size": [1, 1], "isTrigger": True}},
                 {"id": 30, "type": "Kinetra::CharacterHitBox"}]}
    attacks = [{"name": "Sword", "attackType": MELEE, "attackLocation": ANY, "animation": ATTACK_SLASH,
                "attackTime": 0.3, "attackHitBoxStart": 0.25, "attackHitBoxEnd": 0.75, "actionButtonIndex": 0,
                "hitBox": {"ref": 30}, "damageType": PHYSICAL, "damageAmount": 1}]
    return {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1] + demo_character.HALF_HEIGHT, 0],
        "components": components + [
            {"type": "Kinetra::CharacterHealth", "fields": {
                "startingLives": 3, "maxLives": 3, "startingHealth": 3, "maxHealth": 3, "invulnerableTime": 1}},
            {"type": "Kinetra::BasicAttacks", "fields": {"attacks": attacks}},
        ],
        "children": [hurt_box(31), sword, demo_character.sprite()],
    }


def body_sprite(name, y, flip=False):
    return {"name": "Sprite", "position": [0, y, 0], "scale": [-1.2 if flip else 1.2, 1.2, 1],
            "components": [{"type": "Host::SpriteRenderer", "fields": {"sprite": name, "sortingOrder": 4}}]}


def patroller(feet, settings):
    """Patrols between its limits (DEFAULT and PATROL) and plays its attack animation while the
    decider sees the character's hurt box within reach in front of it."""
    return {
        "id": 40, "name": "Patroller", "position": [feet[0], feet[1] + PATROLLER_LIFT, 0],
        "components": [
            {"type": "Kinetra::Enemy", "fields": {
                "health": int(settings["patroller_health"]),
                "invulnerableTime": float(settings["patroller_invulnerable"]), "startFacingDirection": -1}},
            {"type": "Kinetra::EnemyAI_PatrolToAttack", "fields": {
                "decisionInterval": 0.1, "enemyDistance": float(settings["attack_distance"]),
                "characterLayer": 1 << layer("Ignore Raycast")}},
            {"id": 41, "type": "Kinetra::EnemyMovement_Patrol", "fields": {
                "rightOffset": float(settings["patroller_range"]), "leftOffset": float(settings["patroller_range"]),
                "speed": -float(settings["patroller_speed"])}},
            {"id": 42, "type": "Kinetra::EnemyMovement_PlayAnimationOnly", "fields": {
                "animations": [{"state": ATTACKING, "animation": ATTACK}]}},
            {"type": "Kinetra::EnemyMovement_Distributor", "fields": {"statesToMovements": [
                {"state": DEFAULT, "movement": {"ref": 41}}, {"state": PATROL, "movement": {"ref": 41}},
                {"state": ATTACKING, "movement": {"ref": 42}}]}},
            {"type": "Kinetra::AnimationBridge_DebugLog"},
        ],
        "children": [
            {"name": "HurtBox", "layer": layer("Ignore Raycast"), "position": [0, 0.4, 0], "components": [
                {"type": "Host::BoxCollider2D", "fields": {"size": [0.8, 0.6], "isTrigger": True}},
                {"type": "Kinetra::EnemyHurtBox"}]},
            body_sprite("game/objects/walker_0", -PATROLLER_LIFT),
        ],
    }


def flyer(at, settings):
    return {
        "name": "Flyer", "position": [at[0], at[1], 0],
        "components": [
            {"type": "Kinetra::Enemy"},
            {"type": "Kinetra::EnemyMovement_FlyUpAndDown", "fields": {
                "topOffset": float(settings["flyer_range"]), "bottomOffset": float(settings["flyer_range"]),
                "speed": float(settings["flyer_speed"])}},
        ],
        "children": [body_sprite("game/objects/octopi_0", 0)],
    }


def faller(feet, settings):
    """Walks right with its feet and side rays on the ground layer; the patrol's limits lie
    beyond the room, so only the wall turns it."""
    return {
        "name": "Faller", "position": [feet[0], feet[1], 0],
        "components": [
            {"type": "Kinetra::Enemy", "fields": {
                "characterCanFall": True, "geometryLayerMask": 1 << layer("Default"),
                "feetWidth": 0.3, "feetHeight": 0, "groundedLookAhead": 0.1,
                "detectSideCollisions": True, "sideWidth": 0.4, "sideHeight": 0.5}},
            {"type": "Kinetra::EnemyMovement_Patrol", "fields": {
                "rightOffset": 100, "leftOffset": 100, "speed": float(settings["faller_speed"])}},
            {"type": "Kinetra::AnimationBridge_DebugLog"},
        ],
        "children": [body_sprite("game/objects/snail_0", 0, flip=True)],  # the art faces left; it sets off rightward
    }


def build(settings, rows):
    objects, places = level(rows, SOURCE, "HPYF", 0)  # the bottoms of the cells
    flyer_at = (places["Y"][0], places["Y"][1] + 0.5)
    return objects + [hero(places["H"]), patroller(places["P"], settings), flyer(flyer_at, settings),
                      faller(places["F"], settings)]


def main():
    out = parser(__doc__).parse_args().out
    settings, rows = read_demo(SOURCE)
    scene = out / "scenes" / "EnemyDemo.scene.json"
    scene.parent.mkdir(parents=True, exist_ok=True)
    scene.write_text(json.dumps({"objects": build(settings, rows)}, indent=1) + "\n")
    print("wrote", scene)


if __name__ == "__main__":
    main()
