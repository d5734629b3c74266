#!/usr/bin/env python3
"""Writes assets/scenes/GrappleDemo.scene.json and the hook and rope it throws,
assets/resources/grapple/Hook.template.json and assets/resources/grapple/Rope.template.json,
from tools/demos/GrappleDemo.grapple: a one-screen level drawn as rows of characters with a
keyboard character that has a grappling hook on action button 0 (key G), a fan of three stones
on action button 1 (key V) and a two-hit combo on action button 2 (key C), and a training dummy
that logs its animation states and is destroyed a while after its one life is gone. The
character logs its animation states too, so a run shows the throw and the swing."""
import json
import pathlib

import demo_character
from assets_out import parser
from layers import layer
from make_combat_demo import dummy, level
from make_demo_scene import read_demo

SOURCE = pathlib.Path(__file__).resolve().parent / "demos" / "GrappleDemo.grapple"
HOOK, ROPE, STONE = "grapple/Hook", "grapple/Rope", "combat/Stone"
HALF_W, HALF_H = demo_character.HALF_WIDTH, demo_character.HALF_HEIGHT

# Kinetra values the rows name.
MELEE, PROJECTILE = 0, 1
ANY = 3
ATTACK_PUNCH, ATTACK_KICK, ATTACK_THROW = 1501, 1502, 1508
PHYSICAL = 1
QUEUED = 1
AUTO_RETRACT, NATURAL = 0, 0


def grapple_slots(settings):
    """The hook's fourteen settings slots, in slot order."""
    return [
        {"vector2Value": [0, 0.3]},                                   # handOffset
        {"floatValue": float(settings.get("max_distance", 8))},       # maxDistance
        {"intValue": AUTO_RETRACT},                                   # controlType
        {"floatValue": float(settings.get("retract_speed", 2))},      # retractSpeed
        {"floatValue": -20},                                          # gravity
        {"stringValue": HOOK},                                        # grappleTemplate
        {"stringValue": ROPE},                                        # ropeTemplate
        {"intValue": NATURAL},                                        # slowDownType
        {"floatValue": 0},                                            # drag
        {"floatValue": 8},                                            # slingshotRetractSpeed
        {"vector2Value": [10, 10]},                                   # slingshotLaunchVelocity
        {"boolValue": True},                                          # canLaunchWhenGrounded
        {"vector2Value": [2, 2]},                                     # launchVelocityBoost
        {"vector2Value": [1, 1]},                                     # launchVelocityMultiplier
    ]


def hero(start, settings):
    stones = int(settings.get("stones", 3))
    components = demo_character.components()
    components[0]["fields"] = {"actionButtons": ["G", "V", "C"]}
    fist = {"name": "Fist", "layer": layer("Ignore Raycast"), "position": [HALF_W + 0.5, 0, 0], "components": [
        {"type": "Host::BoxCollider2D", "enabled": False, "fields": {"size": [1, 1], "isTrigger": True}},
        {"id": 30, "type": "Kinetra::CharacterHitBox"}]}
    fan = [{"name": "Fan", "attackType": PROJECTILE, "attackLocation": ANY, "animation": ATTACK_THROW,
            "attackTime": 0.3, "actionButtonIndex": 1, "damageType": PHYSICAL, "damageAmount": 1,
            "ammoType": "stone",
            "projectileData": [{"projectileTemplate": {"template": STONE}, "positionOffset": [0.4, 0.2],
                                "delay": delay, "angleOffset": angle}
                               for delay, angle in ((0, 0), (0.1, 8), (0.2, -8))]}]

    def punch(name, animation, initial):
        return {"name": name, "attackType": MELEE, "attackLocation": ANY, "animation": animation,
                "attackTime": 0.3, "attackHitBoxStart": 0.2, "attackHitBoxEnd": 0.8, "actionButtonIndex": 2,
                "hitBox": {"ref": 30}, "damageType": PHYSICAL, "damageAmount": 1,
                "comboType": QUEUED, "initialAttack": initial}

    # The follow-up first: a press while "Punch" runs queues "Kick" before the opener is looked at.
    combo = [punch("Kick", ATTACK_KICK, "Punch"), punch("Punch", ATTACK_PUNCH, "")]
    return {
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": components + [
            {"type": "Kinetra::SpecialMovement", "fields": {
                "movementType": "SpecialMovement_GrapplingHook", "movementData": grapple_slots(settings)}},
            {"type": "Kinetra::ItemManager", "fields": {
                "collectibleItems": [{"type": "stone", "max": stones, "startingCount": stones}]}},
            {"type": "Kinetra::MultiProjectileAttacks", "fields": {"projectileData": fan}},
            {"type": "Kinetra::ComboAttacks", "fields": {"comboAttacks": combo}},
            {"type": "Kinetra::AnimationBridge_DebugLog"},
        ],
        # The hook's aimer sits on a child: the attack systems take the aimer on their own object
        # only, so the stones fly ahead.
        "children": [fist, {"name": "GrappleHand", "components": [
            {"type": "Kinetra::GrappleAimer", "fields": {"offset": [0, 0.3], "offsetFortyFive": [0.3, 0.3]}}]},
            demo_character.sprite()],
    }


def hook():
    """Flies at 16 units a second and holds on to the first scenery it touches."""
    return {"objects": [{
        "id": 1, "name": "Hook",
        "components": [
            {"type": "Kinetra::GrapplingHookProjectile", "fields": {
                "speed": 16, "destroyOnSceneryHit": True, "projectileHitBox": {"ref": 3},
                "visualComponent": {"ref": 4}, "projectileDelay": 0.05}},
        ],
        "children": [
            {"id": 4, "name": "Visual", "active": False, "scale": [0.4, 0.4, 1], "components": [
                {"type": "Host::SpriteRenderer", "fields": {"sprite": "game/objects/rock", "sortingOrder": 7}}]},
            {"name": "HitBox", "layer": layer("Ignore Raycast"), "active": False, "components": [
                {"type": "Host::CircleCollider2D", "fields": {"radius": 0.15, "isTrigger": True}},
                {"id": 3, "type": "Kinetra::ProjectileHitBox"}]}],
    }]}


def rope():
    """One unit long along x, centred on its origin; the hook stretches and turns it."""
    return {"objects": [{
        "name": "Rope", "scale": [1, 0.08, 1],
        "components": [{"type": "Host::SpriteRenderer", "fields": {
            "sprite": "sample/sprites/earth", "sortingOrder": 6}}],
    }]}


def build(settings, rows):
    objects, places = level(rows, SOURCE)
    return objects + [hero(places["H"], settings), dummy(places["D"], settings)]


def main():
    out = parser(__doc__).parse_args().out
    settings, rows = read_demo(SOURCE)
    files = ((out / "scenes" / "GrappleDemo.scene.json", {"objects": build(settings, rows)}),
             (out / "resources" / (HOOK + ".template.json"), hook()),
             (out / "resources" / (ROPE + ".template.json"), rope()))
    for path, doc in files:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(doc, indent=1) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
