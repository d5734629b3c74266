"""What the shell's scene generators share: the widgets of its screens and popups (labels,
buttons, sprites) and the popup frame, as scene-document objects. Ids are handed out from a
counter, so each scene passes its own."""

ATLAS = "game/shell/"
WHITE = [1, 1, 1, 1]
DARK = [0.15, 0.1, 0.05, 1]
TITLE = [0.45, 0.25, 0.1, 1]
BACKDROP = [0, 0, 0, 0.6]


class Ids:
    def __init__(self, start):
        self.next = start

    def __call__(self):
        self.next += 1
        return self.next


def rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), size=(100, 100), depth=0, stretch=False):
    fields = {"anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
              "pivot": list(pivot), "size": [0, 0] if stretch else list(size)}
    if depth:
        fields["depth"] = depth
    return {"type": "Host::UIRect", "fields": fields}


def label(ids, name, text, pos=(0, 0), size=(500, 60), font=36, color=DARK, anchor=(0.5, 0.5)):
    """An object with a label; returns (object, label component id)."""
    cid = ids()
    return {"id": ids(), "name": name, "position": [pos[0], pos[1], 0], "components": [
        rect(anchor, (0.5, 0.5), size),
        {"id": cid, "type": "Host::UILabel", "fields": {"text": text, "fontSize": font, "color": color}}]}, cid


def sprite(ids, name, art, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    """An object with a sprite of the shell atlas; returns (object, sprite component id)."""
    cid = ids()
    return {"id": ids(), "name": name, "position": [pos[0], pos[1], 0], "components": [
        rect(anchor, pivot, size, stretch=stretch),
        {"id": cid, "type": "Host::UISprite", "fields": {"sprite": ATLAS + art}}]}, cid


def button(ids, name, target, handler, text="", art="button", pos=(0, 0), size=(220, 80), anchor=(0.5, 0.5),
           pivot=(0.5, 0.5), font=34):
    """A button calling `handler` on the object `target`; a text is laid over its art."""
    obj, _ = sprite(ids, name, art, pos, size, anchor, pivot)
    obj["components"].append({"type": "Host::UIButton", "fields": {"target": {"ref": target}, "onClick": handler}})
    if text:
        text_obj, _ = label(ids, "Label", text, size=size, font=font, color=WHITE)
        text_obj["components"][0] = rect(stretch=True)
        obj["children"] = [text_obj]
    return obj


def popup(ids, name, component, fields, content, panel_size=(660, 460), title=""):
    """A popup: an always-active object holding the popup component and its frame, a full-screen
    backdrop that fades (and catches every touch under it) and a panel that slides in.
    `content(owner_id)` gives the panel's children; `fields` the component's own fields."""
    owner = ids()
    frame = ids()
    alpha = ids()
    position = ids()
    children = content(owner)
    if title:
        children.insert(0, label(ids, "TxtTitle", title, (0, panel_size[1] / 2 - 60), (600, 70), 48, TITLE)[0])
    panel = {"id": ids(), "name": "Panel", "components": [
        rect(size=panel_size),
        {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "panel"}},
        {"id": position, "type": "Host::UITweenPosition", "fields": {
            "from": [0, -720, 0], "to": [0, 0, 0], "duration": 0.25, "ease": "outQuad"}}],
        "children": children}
    backdrop = {"id": ids(), "name": "Backdrop", "active": False, "components": [
        rect(stretch=True),
        {"type": "Host::UISprite", "fields": {"color": BACKDROP}},
        {"id": alpha, "type": "Host::UITweenAlpha", "fields": {"from": 0, "to": 1, "duration": 0.2}}],
        "children": [panel]}
    return {"id": owner, "name": name, "components": [
        rect(stretch=True, depth=20),
        {"id": frame, "type": "PopupBase", "fields": {"TweenAlpha": {"ref": alpha}, "TweenPosition": {"ref": position}}},
        {"type": component, "fields": {"PopupBase": {"ref": frame}, **fields}}],
        "children": [backdrop]}


def play_popups(ids):
    """The play scene's pause button and popups."""
    objs = []
    hud = ids()
    objs.append({"id": hud, "name": "HudManager", "components": [rect(stretch=True), {"type": "HudManager"}],
                 "children": [button(ids, "ButtonPause", hud, "OnClickPause", art="btn_pause", pos=(0, -140),
                                     size=(72, 72), anchor=(1, 1), pivot=(1, 1))]})
    objs[-1]["children"][0]["position"] = [-24, -130, 0]

    refs = {}

    def text(name, value, pos, font=40, color=DARK):
        obj, cid = label(ids, name, value, pos, (560, 60), font, color)
        refs[name] = cid
        return obj

    def pause(owner):
        return [text("TxtMusic", "Music : On", (0, 110)), text("TxtSound", "Sound : On", (0, 50)),
                button(ids, "ButtonMusic", owner, "OnClickMusic", art="btn_7", pos=(-60, -40), size=(80, 80)),
                button(ids, "ButtonSound", owner, "OnClickSound", art="btn_5", pos=(60, -40), size=(80, 80)),
                button(ids, "ButtonResume", owner, "OnClickResume", "Resume", pos=(-220, -160), size=(190, 76)),
                button(ids, "ButtonReplay", owner, "OnClickReplay", "Replay", pos=(0, -160), size=(190, 76)),
                button(ids, "ButtonMenu", owner, "OnClickMenu", "Menu", pos=(220, -160), size=(190, 76))]

    def save_life(owner):
        return [label(ids, "TxtInfo", "Watch a video to go on?", (0, 100), (600, 60), 36)[0],
                text("TxtTime", "5", (0, 10), 90, [0.8, 0.15, 0.1, 1]),
                button(ids, "ButtonWatchAd", owner, "OnClickWatchAd", "Watch video", pos=(-150, -150), size=(260, 80)),
                button(ids, "ButtonExit", owner, "OnClickExit", "No thanks", pos=(150, -150), size=(260, 80))]

    def win(owner):
        return [text("TxtTime", "Time: 0", (0, 70)), text("TxtScore", "Score: 0", (0, 10)),
                button(ids, "ButtonMenu", owner, "OnClickMenu", "Menu", pos=(0, -150), size=(240, 80))]

    def lose(owner):
        return [text("TxtTime", "Time: 0", (0, 90)), text("TxtScore", "Score: 0", (0, 35)),
                text("TxtLife", "x0", (0, -20)),
                button(ids, "ButtonMenu", owner, "OnClickMenu", "Menu", pos=(-140, -150), size=(240, 80)),
                button(ids, "ButtonReload", owner, "OnClickReload", "Replay", pos=(140, -150), size=(240, 80))]

    def game_over(owner):
        return [label(ids, "TxtInfo", "No lives left: the journey starts again", (0, 30), (620, 60), 30)[0],
                button(ids, "ButtonMenu", owner, "OnClickMenu", "Menu", pos=(0, -150), size=(240, 80))]

    def grab(*names):
        return {n: {"ref": refs[n]} for n in names}

    objs.append(popup(ids, "PopupPause", "V_PopupPause", {}, pause, title="Pause"))
    objs[-1]["components"][2]["fields"].update(grab("TxtMusic", "TxtSound"))
    objs.append(popup(ids, "PopupSaveLife", "PopupSaveLife", {"Id": 1}, save_life, title="Continue?"))
    objs[-1]["components"][2]["fields"].update(grab("TxtTime"))
    objs.append(popup(ids, "PopupWin", "V_PopupWin", {}, win, title="Stage clear!"))
    objs[-1]["components"][2]["fields"].update(grab("TxtTime", "TxtScore"))
    objs.append(popup(ids, "PopupLose", "V_PopupLose", {}, lose, title="You lost a life"))
    objs[-1]["components"][2]["fields"].update(grab("TxtTime", "TxtScore", "TxtLife"))
    objs.append(popup(ids, "PopupGameOver", "V_PopupGameOver", {}, game_over, title="Game over"))
    return objs
