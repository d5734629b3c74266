#!/usr/bin/env python3
"""Writes assets/scenes/PlatformsDemo.scene.json: one screen of the level world's platforms, left
to right along a floor whose top is at y -6. A keyboard-driven framework character (with the rail
movement) starts on the left: a shuttle carries it over the first pit, a springboard launches it
high onto a ledge that is a conveyor belt, it drops off and jumps over a hazard, breaks a
head-butt block from below, and rides an automatic rail cart over the last pit to the far ledge.
The script assets/input/platforms_ride.txt plays that route."""
import json

import demo_character
from assets_out import parser

HALF_HEIGHT = 8  # camera half-height: the screen spans about x -14.2 to 14.2
FLOOR = -6       # top of the floor
ON_STAND, OFF_EXTENT = 2, 1


def box(name, centre, size, sprite, components=(), tiled=True, layer=None, **extra):
    renderer = {"sprite": sprite, "sortingOrder": 2}
    if tiled:
        renderer.update({"drawMode": "tiled", "size": list(size)})
    obj = {"name": name, "position": [centre[0], centre[1], 0], "components": [
        {"type": "Host::BoxCollider2D", "fields": {"size": list(size), **extra}},
        {"type": "Host::SpriteRenderer", "fields": renderer},
        *components]}
    if layer is not None:
        obj["layer"] = layer
    return obj


def floor(x0, x1):
    """Ground from x0 to x1 under the floor line, two units deep."""
    return box("Ground", ((x0 + x1) / 2, FLOOR - 1), (x1 - x0, 2), "sample/sprites/ground")


def build():
    objects = [{"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                "components": [{"type": "Host::Camera", "fields": {
                    "orthographicSize": HALF_HEIGHT, "backgroundColor": [0.42, 0.68, 0.92, 1]}}]}]
    objects += [floor(-14.5, -11.5), floor(-7.5, -6), floor(-4.5, 9), floor(13, 14.5)]
    # The shuttle over the first pit: off until stood on, it makes one trip right and waits.
    objects.append(box("Shuttle", (-10.5, FLOOR - 0.25), (2, 0.5), "game/objects/platform", [
        {"type": "Kinetra::BackAndForthPlatform", "fields": {
            "rightOffset": 2, "speed": 2, "automaticActivation": ON_STAND, "automaticDeactivation": OFF_EXTENT}}]))
    # The springboard set into the floor; jump during its wind-up for the high launch.
    objects.append(box("Springboard", (-5.25, FLOOR - 0.25), (1.5, 0.5), "game/objects/jump_pop_0", [
        {"type": "Kinetra::SpringboardPlatform", "fields": {
            "springHeight": 2, "springPlusJumpHeight": 4.5, "sprungSprite": "game/objects/jump_pop_1"}}]))
    # The high ledge is a belt that carries what stands on it to the right.
    objects.append(box("Conveyor", (-1, -2.75), (5, 0.5), "sample/sprites/platform", [
        {"type": "Kinetra::ConveyerPlatform", "fields": {"speed": 1.5, "mode": 0}}]))
    # Fire on the floor, hurting what touches it (through a hurt box).
    objects.append(box("Fire", (3, FLOOR + 0.4), (1, 0.8), "game/objects/fire_0",
                       [{"type": "Kinetra::Hazard", "fields": {"damageAmount": 1, "damageType": 2}}],
                       tiled=False, isTrigger=True, layer=2))
    # A block that breaks when a head hits it.
    objects.append(box("Block", (6, -3), (1, 1), "game/objects/rock", [
        {"type": "Kinetra::DestroyOnHeadbutt", "fields": {"destroyDelay": 0.5}}], tiled=False))
    # The cart over the last pit: an automatic rail that sets off when the character locks on
    # and switches off at the far end.
    objects.append(box("RailCart", (9.75, FLOOR - 0.25), (1.5, 0.5), "game/objects/sky_lift", [
        {"type": "Kinetra::RailPlatform", "fields": {
            "waypoints": [[9.75, FLOOR - 0.25], [12.25, FLOOR - 0.25]], "moveSpeed": 3, "acceleration": 6,
            "deceleration": 6, "moveType": 0, "automaticActivation": 1, "automaticDeactivation": OFF_EXTENT}}]))
    start = (-13, FLOOR + demo_character.HALF_HEIGHT)
    objects.append({
        "id": 2, "name": "Character", "tag": "Player", "position": [start[0], start[1], 0],
        "components": demo_character.components() + [{"type": "Kinetra::SpecialMovement_Rail"}],
        "children": [demo_character.sprite()]})
    return objects


def main():
    out_dir = parser(__doc__).parse_args().out / "scenes"
    out_dir.mkdir(parents=True, exist_ok=True)
    out = out_dir / "PlatformsDemo.scene.json"
    out.write_text(json.dumps({"objects": build()}, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
