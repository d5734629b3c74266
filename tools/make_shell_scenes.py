#!/usr/bin/env python3
"""Writes the shell's screens: assets/scenes/MenuScene.scene.json (the main menu, with the
start-up object and the settings popup), InfoGameScene.scene.json (the map: stage and lives,
info panel, top players, message popup, rate-us prompt, switches popup, and the leaderboard,
social, daily-gift and free-lives popups of social_ui.py) and EndGameScene.scene.json (past
the last level); and draws their art into one atlas (assets/game/shell.png with
assets/game/shell.atlas.json). The play scene's pause button and popups come from shell_ui.py
through make_main_game_scene.py. Standard library only."""
import json

from assets_out import parser
from pixel_art import Shapes, write_png
from shell_ui import ATLAS, TITLE, WHITE, Ids, button, label, popup, rect, sprite
from social_ui import map_objects

W, H = 256, 128
img = [[(0, 0, 0, 0)] * W for _ in range(H)]
SPRITES = []

WOOD, WOOD_DARK, GOLD = (176, 112, 56, 255), (110, 66, 30, 255), (240, 196, 70, 255)
PARCH, PARCH_EDGE = (245, 226, 180, 255), (150, 100, 50, 255)
GREEN, GREEN_DARK, RED = (70, 170, 70, 255), (35, 100, 40, 255), (200, 50, 40, 255)
SKY, SKY_LOW, SEA, SAND = (110, 180, 240, 255), (190, 225, 250, 255), (60, 120, 200, 255), (230, 200, 130, 255)
INK, GREY = (40, 30, 20, 255), (150, 150, 150, 255)


class Cell(Shapes):
    def __init__(self, x, y, w, h):
        self.x0, self.y0, self.w, self.h = x, y, w, h

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            img[self.y0 + y][self.x0 + x] = c


def art(name, x, y, w, h, draw):
    draw(Cell(x, y, w, h))
    SPRITES.append({"name": name, "rect": [x, y, w, h], "pivot": [0.5, 0.5]})


def round_button(face):
    def draw(c):
        c.disc(16, 16, 15.5, WOOD_DARK)
        c.disc(16, 16, 13.5, face)
    return draw


def note(crossed):
    def draw(c):
        round_button(GREEN if not crossed else GREY)(c)
        c.rect(12, 8, 2, 13, WHITE_PX)
        c.rect(12, 8, 9, 2, WHITE_PX)
        c.rect(19, 8, 2, 11, WHITE_PX)
        c.disc(11, 21, 3, WHITE_PX)
        c.disc(18, 19, 3, WHITE_PX)
        if crossed:
            for i in range(6, 26):
                c.rect(i, i, 2, 2, RED)
    return draw


def speaker(crossed):
    def draw(c):
        round_button(GREEN if not crossed else GREY)(c)
        c.rect(8, 13, 5, 6, WHITE_PX)
        for i in range(6):
            c.rect(13 + i, 13 - i, 1, 6 + 2 * i, WHITE_PX)
        if crossed:
            for i in range(6, 26):
                c.rect(i, i, 2, 2, RED)
        else:
            c.rect(22, 12, 2, 8, WHITE_PX)
    return draw


WHITE_PX = (255, 255, 255, 255)


def pause(c):
    round_button(WOOD)(c)
    c.rect(10, 9, 4, 14, WHITE_PX)
    c.rect(18, 9, 4, 14, WHITE_PX)


def plank(c):
    c.rect(0, 0, c.w, c.h, WOOD_DARK)
    c.rect(2, 2, c.w - 4, c.h - 4, WOOD)
    c.rect(2, 2, c.w - 4, 3, GOLD)


def parchment(c):
    c.rect(0, 0, c.w, c.h, PARCH_EDGE)
    c.rect(3, 3, c.w - 6, c.h - 6, PARCH)
    for x, y in ((3, 3), (c.w - 4, 3), (3, c.h - 4), (c.w - 4, c.h - 4)):
        c.px(x, y, PARCH_EDGE)


def landscape(ground, far):
    def draw(c):
        for y in range(c.h):
            t = y / c.h
            col = tuple(int(SKY[i] + (SKY_LOW[i] - SKY[i]) * t) for i in range(3)) + (255,)
            c.rect(0, y, c.w, 1, col)
        c.disc(14, 20, 18, far, 8)
        c.disc(46, 22, 20, far, 9)
        c.rect(0, 24, c.w, 8, ground)
    return draw


def island_map(c):
    c.rect(0, 0, c.w, c.h, SEA)
    c.disc(32, 16, 26, SAND, 12)
    c.disc(32, 16, 22, GREEN, 9)
    for i, (x, y) in enumerate(((14, 18), (22, 12), (32, 16), (42, 11), (50, 17))):
        c.disc(x, y, 1.6, RED if i == 4 else INK)


def star(c):
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = abs(x + 0.5 - 16), abs(y + 0.5 - 16)
            if dx + dy * 0.6 < 12 or dx * 0.6 + dy < 9:
                c.px(x, y, GOLD)


art("btn_7", 0, 0, 32, 32, note(False))      # music on
art("btn_10", 32, 0, 32, 32, note(True))     # music off
art("btn_5", 64, 0, 32, 32, speaker(False))  # sound on
art("btn_9", 96, 0, 32, 32, speaker(True))   # sound off
art("btn_pause", 128, 0, 32, 32, pause)
art("star", 160, 0, 32, 32, star)
art("button", 192, 0, 64, 32, plank)
art("panel", 0, 32, 64, 64, parchment)
art("bg_menu", 64, 32, 64, 32, landscape(GREEN_DARK, GREEN))
art("bg_end", 64, 64, 64, 32, landscape(SAND, GOLD))
art("bg_map", 128, 32, 64, 32, island_map)


def medal(face, rank):
    def draw(c):
        c.disc(12, 12, 11.5, WOOD_DARK)
        c.disc(12, 12, 9.5, face)
        # The rank as 1 to 3 bars.
        for i in range(rank):
            c.rect(12 - 2 * rank + 4 * i + 1, 7, 2, 10, INK)
    return draw


def tick(c):
    c.disc(12, 12, 11.5, GREEN_DARK)
    c.disc(12, 12, 9.5, GREEN)
    for i in range(5):
        c.rect(6 + i, 11 + i, 2, 2, WHITE_PX)
    for i in range(8):
        c.rect(10 + i, 15 - i, 2, 2, WHITE_PX)


def avatar_frame(c):
    c.rect(0, 0, c.w, c.h, WOOD_DARK)
    c.rect(2, 2, c.w - 4, c.h - 4, PARCH_EDGE)
    c.disc(12, 9, 4, PARCH)
    c.disc(12, 22, 8, PARCH, 6)


def row(c):
    c.rect(0, 0, c.w, c.h, PARCH_EDGE)
    c.rect(1, 1, c.w - 2, c.h - 2, (252, 240, 205, 255))


art("1-Text", 0, 96, 24, 24, medal(GOLD, 1))
art("2-Text", 24, 96, 24, 24, medal((200, 200, 210, 255), 2))
art("3-Text", 48, 96, 24, 24, medal((205, 127, 50, 255), 3))
art("tick", 72, 96, 24, 24, tick)
art("avatar", 96, 96, 24, 24, avatar_frame)
art("row", 128, 64, 64, 32, row)


def message_popup(ids):
    refs = {}

    def content(owner):
        title, refs["TxtTitle"] = label(ids, "TxtTitle", "", (0, 170), (600, 70), 48, TITLE)
        text, refs["TxtMessage"] = label(ids, "TxtMessage", "", (0, 40), (600, 160), 34)
        yes = button(ids, "ButtonYes", owner, "OnClickYes", "Yes", size=(200, 76))
        no = button(ids, "ButtonNo", owner, "OnClickNo", "No", size=(200, 76))
        refs["ButtonYes"], refs["ButtonNo"] = yes["id"], no["id"]
        grid_id = ids()
        refs["GridButton"] = grid_id
        grid = {"id": ids(), "name": "GridButton", "position": [0, -140, 0], "components": [
            rect(size=(480, 80)),
            {"id": grid_id, "type": "Host::UIGrid", "fields": {"cellWidth": 240, "cellHeight": 80, "pivot": [0.5, 0.5]}}],
            "children": [yes, no]}
        exit_ = button(ids, "ButtonExit", owner, "OnClickExit", "X", pos=(300, 200), size=(64, 64))
        return [title, text, grid, exit_]

    obj = popup(ids, "PopupUI", "PopupUI", {}, content)
    obj["components"][2]["fields"].update({k: {"ref": v} for k, v in refs.items()})
    return obj


def switches_popup(ids):
    refs = {}

    def content(owner):
        music, refs["TxtMusic"] = label(ids, "TxtMusic", "Music : On", (-120, 60), (300, 60), 36)
        sound, refs["TxtSound"] = label(ids, "TxtSound", "Sound : On", (-120, -20), (300, 60), 36)
        return [music, sound,
                button(ids, "ButtonMusic", owner, "OnClickMusic", art="btn_7", pos=(140, 60), size=(72, 72)),
                button(ids, "ButtonSound", owner, "OnClickSound", art="btn_5", pos=(140, -20), size=(72, 72)),
                button(ids, "ButtonExit", owner, "OnClickExit", "Close", pos=(0, -150), size=(220, 76))]

    obj = popup(ids, "PopupSetting", "V_PopupSetting", {}, content, title="Settings")
    obj["components"][2]["fields"].update({k: {"ref": v} for k, v in refs.items()})
    return obj


def background(ids, name):
    return sprite(ids, "Background", name, stretch=True)[0]


def menu_scene():
    ids = Ids(100)
    root = ids()
    music_obj = button(ids, "ButtonMusic", root, "OnClickMusic", art="btn_7", pos=(-110, 40), size=(96, 96),
                       anchor=(1, 0), pivot=(0.5, 0))
    sound_obj = button(ids, "ButtonSound", root, "OnClickSound", art="btn_5", pos=(-220, 40), size=(96, 96),
                       anchor=(1, 0), pivot=(0.5, 0))
    icon_music, icon_sound = ids(), ids()
    music_obj["components"][1]["id"] = icon_music
    sound_obj["components"][1]["id"] = icon_sound

    def settings(owner):
        return [button(ids, "ButtonMoreGame", owner, "OnClickMoreGame", "More games", pos=(0, 60), size=(320, 80)),
                button(ids, "ButtonRateUs", owner, "OnClickRateUs", "Rate us", pos=(0, -40), size=(320, 80)),
                button(ids, "ButtonClose", owner, "Hide", "Close", pos=(0, -150), size=(220, 76))]

    menu = {"id": root, "name": "Menu", "components": [
        rect(stretch=True),
        {"type": "V_MenuManager", "fields": {"IconMusic": {"ref": icon_music}, "IconSound": {"ref": icon_sound}}}],
        "children": [
            background(ids, "bg_menu"),
            label(ids, "Title", "TORVIK", (0, -120), (900, 140), 110, WHITE, anchor=(0.5, 1))[0],
            label(ids, "Subtitle", "an island adventure", (0, -210), (900, 60), 40, WHITE, anchor=(0.5, 1))[0],
            button(ids, "ButtonPlay", root, "OnClickPlay", "Play", pos=(0, -40), size=(320, 110), font=56),
            button(ids, "ButtonSetting", root, "OnClickSetting", "Settings", pos=(0, -170), size=(260, 80)),
            music_obj, sound_obj]}
    return [{"template": "VelmoSDK"}, {"template": "SoundManager"}, menu,
            popup(ids, "PopupSettings", "B_PopupSettings", {}, settings, title="Settings")]


def map_scene():
    ids = Ids(100)
    root = ids()
    stage, stage_id = label(ids, "TxtStage", "Stage 0/33", (0, -40), (600, 80), 60, WHITE, anchor=(0.5, 1))
    life, life_id = label(ids, "TxtLife", "Life 0", (40, -40), (300, 70), 44, WHITE, anchor=(0, 1))
    life["components"][0]["fields"]["pivot"] = [0, 0.5]
    info_refs = {}
    panel_children = []
    for i, (name, text) in enumerate((("TxtStage", "Stage 0/33"), ("TxtScore", "0"), ("TxtTime", "0s"), ("TxtLife", "x0"))):
        obj, info_refs[name] = label(ids, name, text, (0, 75 - 50 * i), (300, 50), 34)
        panel_children.append(obj)
    info = {"id": ids(), "name": "PanelInfo", "position": [-40, 0, 0], "components": [
        rect((1, 0.5), (1, 0.5), (320, 240)),
        {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "panel"}},
        {"type": "B_PanelInfo", "fields": {k: {"ref": v} for k, v in info_refs.items()}}],
        "children": panel_children}
    map_root = {"id": root, "name": "Map", "components": [
        rect(stretch=True),
        {"type": "V_MapManager", "fields": {"TxtStage": {"ref": stage_id}, "TxtLife": {"ref": life_id}}}],
        "children": [
            background(ids, "bg_map"), stage, life, info,
            button(ids, "ButtonPlay", root, "OnClickPlay", "Play", pos=(0, 60), size=(320, 110), anchor=(0.5, 0),
                   pivot=(0.5, 0), font=56),
            button(ids, "ButtonBack", root, "OnClickBack", "Back", pos=(40, 40), size=(200, 80), anchor=(0, 0),
                   pivot=(0, 0)),
            button(ids, "ButtonSetting", 0, "Show", "Settings", pos=(-40, 40), size=(240, 80),
                   anchor=(1, 0), pivot=(1, 0))]}
    setting = switches_popup(ids)
    map_root["children"][-1]["components"][2]["fields"]["target"] = {"ref": setting["id"]}
    social_children, social_objects = map_objects(ids, root)
    map_root["children"] += social_children

    def rate(owner):
        return [label(ids, "TxtInfo", "Enjoying the game? Rate it!", (0, 40), (600, 80), 38)[0],
                button(ids, "ButtonRate", owner, "OnClickRate", "Rate", pos=(-140, -150), size=(240, 80)),
                button(ids, "ButtonLater", owner, "Hide", "Later", pos=(140, -150), size=(240, 80))]

    return [{"template": "SoundManager"}, map_root, *social_objects, message_popup(ids), setting,
            popup(ids, "PopupRate", "PopupRate", {}, rate, title="Rate us"),
            {"name": "RatePanelUI", "components": [{"type": "RatePanelUI"}]}]


def end_scene():
    ids = Ids(100)
    root = ids()
    return [{"template": "SoundManager"}, {"id": root, "name": "End", "components": [
        rect(stretch=True), {"type": "V_EndGameManager"}],
        "children": [
            background(ids, "bg_end"),
            label(ids, "Title", "Every stage cleared!", (0, -140), (1000, 120), 80, WHITE, anchor=(0.5, 1))[0],
            button(ids, "ButtonReset", root, "OnClickResetGames", "Play again", pos=(0, 20), size=(320, 90)),
            button(ids, "ButtonMoreGames", root, "OnClickMoreGames", "More games", pos=(0, -90), size=(320, 90)),
            button(ids, "ButtonMenu", root, "OnClickMenu", "Map", pos=(0, -200), size=(320, 90))]}]


def main():
    out = parser(__doc__).parse_args().out
    scenes, game = out / "scenes", out / "game"
    scenes.mkdir(parents=True, exist_ok=True)
    game.mkdir(parents=True, exist_ok=True)
    write_png(game / "shell.png", img)
    (game / "shell.atlas.json").write_text(json.dumps(
        {"image": "shell.png", "pixelsPerUnit": 32, "sprites": SPRITES}, indent=1) + "\n")
    for name, objects in (("MenuScene", menu_scene()), ("InfoGameScene", map_scene()), ("EndGameScene", end_scene())):
        path = scenes / (name + ".scene.json")
        path.write_text(json.dumps({"objects": objects}, indent=1) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
