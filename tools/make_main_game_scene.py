#!/usr/bin/env python3
"""Writes assets/scenes/MainGameScene.scene.json, the play scene: the camera with the level
backgrounds, the level flow (GameManager with the character loader and the backgrounds it shows
by name), the sound manager, the HUD (energy bar of ten segments; score, lives, time and level
labels; the pause button), the full-screen fade and the play popups of shell_ui.py. The level
itself comes from its template."""
import json

from assets_out import parser
from layers import layer
from shell_ui import Ids, play_popups
from social_ui import service

SEGMENTS = 10
# The camera's areas keep off the trigger layer ("Ignore Raycast"), whose crossings set off
# icicles, and off the layers the character's rays read.
CAMERA_AREA_LAYER = layer("CameraArea")
# Tagged so the hero's shots, which stop at untagged colliders, fly through the camera's areas.
CAMERA_AREA_TAG = "CameraArea"
VIEW_HALF_W = 5 * 16 / 9  # the view's half width at the path's usual depth of -5
# The backgrounds (art from make_background_art.py), by the names the levels give as their Bg;
# all hidden until the level's settings show theirs. They hang from the camera, behind
# everything of the level.
BACKGROUNDS = [("Jungle", "bg_jungle"), ("Sea", "bg_sea"), ("Cave", "bg_cave"), ("NightJungle", "bg_night_jungle"),
               ("Volcano", "bg_volcano")]
BG_FIRST_ID = 30
FADE_ID = 40
FADE_COLOR = [0, 0, 0, 0.85]  # the scene shows dimly through it; touches pass it


def label(id_, name, anchor, pivot, pos, size, text, align):
    return {"id": id_, "name": name, "position": [pos[0], pos[1], 0], "components": [
        {"type": "Host::UIRect", "fields": {"anchorMin": anchor, "anchorMax": anchor, "pivot": pivot, "size": size}},
        {"type": "Host::UILabel", "fields": {"text": text, "fontSize": 34, "alignment": align, "color": [1, 1, 1, 1]}}]}


def main():
    out_dir = parser(__doc__).parse_args().out / "scenes"
    segments = [{"id": 200 + i, "name": "Bar%d" % i, "position": [i * 30, 0, 0], "components": [
        {"type": "Host::UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [28, 48]}},
        {"type": "Host::UISprite", "fields": {"sprite": "game/sprites/bar"}}]} for i in range(SEGMENTS)]
    hud = {"name": "HUD", "components": [
        {"type": "Host::UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}],
        "children": [
            {"name": "LifeBars", "position": [24, -20, 0], "components": [
                {"type": "Host::UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [300, 48]}},
                {"type": "LifeBars", "fields": {"barList": [{"ref": 200 + i} for i in range(SEGMENTS)]}}],
             "children": segments},
            {"name": "LifeIcon", "position": [24, -80, 0], "components": [
                {"type": "Host::UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [42, 48]}},
                {"type": "Host::UISprite", "fields": {"sprite": "game/sprites/life"}}]},
            {"name": "LifeAndScore", "components": [
                {"type": "Host::UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                {"type": "LifeAndScore", "fields": {
                    "TxtScore": {"ref": 302}, "TxtLife": {"ref": 304}, "TxtTime": {"ref": 306}, "TxtLevel": {"ref": 308}}}],
             "children": [
                 {**label(301, "TxtScore", [1, 1], [1, 1], [-24, -20], [300, 48], "0", "right"),},
                 label(303, "TxtLife", [0, 1], [0, 1], [74, -80], [200, 48], "x0", "left"),
                 label(305, "TxtTime", [0.5, 1], [0.5, 1], [0, -20], [200, 48], "0", "center"),
                 label(307, "TxtLevel", [1, 1], [1, 1], [-24, -72], [300, 48], "Level", "right"),
             ]},
        ]}
    # The label components carry the ids the counters refer to.
    for child in hud["children"][2]["children"]:
        child["components"][1]["id"] = child["id"] + 1
    # The path camera comes after the GameManager: the level (and its "Player") is loaded by the
    # GameManager's creation hook, and the camera looks for its target in its own.
    camera = {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Host::Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.45, 0.72, 0.95, 1]}},
        {"type": "CameraPath::CameraScript"}],
        "children": [
            *[{"id": BG_FIRST_ID + i, "name": name, "active": False, "position": [0, 0, 10], "components": [
                {"type": "Host::SpriteRenderer", "fields": {
                    "sprite": "game/backgrounds/" + sprite, "sortingLayerName": "Background"}}]}
              for i, (name, sprite) in enumerate(BACKGROUNDS)],
            # Wakes boulders and enemies from the middle of the view to 2 units past its right edge.
            {"name": "EnemyArea", "tag": CAMERA_AREA_TAG, "layer": CAMERA_AREA_LAYER, "position": [VIEW_HALF_W / 2 + 1, 0, 10], "components": [
                {"type": "Host::BoxCollider2D", "fields": {"size": [VIEW_HALF_W + 2, 14], "isTrigger": True}},
                {"type": "CameraPath::CameraEnemyAndBoulderAction"}]},
            # Shows fruit once it is in view: the area is centred on the view's left edge and
            # reaches past the right one.
            {"id": 20, "name": "FruitAction", "position": [0, 0, 10], "components": [
                {"type": "Host::Rigidbody2D", "fields": {"bodyType": 1}},
                {"type": "CameraPath::CameraFruitAction", "fields": {"col": {"ref": 21}}}],
             "children": [{"id": 21, "name": "FruitArea", "tag": CAMERA_AREA_TAG, "layer": CAMERA_AREA_LAYER, "components": [
                 {"type": "Host::BoxCollider2D", "fields": {"size": [4 * VIEW_HALF_W + 1, 14], "isTrigger": True}}]}]},
        ]}
    # Over the whole screen, HUD and touch controls included, while it is up.
    fade = {"id": FADE_ID, "name": "Fade", "active": False, "components": [
        {"type": "Host::UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "depth": 100}},
        {"type": "Host::UISprite", "fields": {"sprite": "game/backgrounds/fade", "color": FADE_COLOR, "raycastTarget": False}}]}
    objects = [
        # First, so that the level's calls for popups and ads made on loading reach the shell.
        {"name": "ShellPlayCalls", "components": [{"type": "ShellPlayCalls"}]},
        {"template": "SoundManager"},
        hud,
        {"id": 2, "name": "GameManager", "components": [
            {"id": 3, "type": "Kinetra::CharacterLoader"},
            {"type": "GameManager", "fields": {
                "BgList": [{"ref": BG_FIRST_ID + i} for i in range(len(BACKGROUNDS))],
                "fade": {"ref": FADE_ID}, "characterLoader": {"ref": 3}}}]},
        camera,
        fade,
        *play_popups(Ids(1000)),
        # The win popup's leaderboard upload.
        *service(Ids(1900)),
    ]
    out_dir.mkdir(parents=True, exist_ok=True)
    out = out_dir / "MainGameScene.scene.json"
    out.write_text(json.dumps({"objects": objects}, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
