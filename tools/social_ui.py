"""The map's leaderboard, social, daily-gift and free-lives popups, its top-player panel and the
buttons that open them, as scene-document objects (used by make_shell_scenes.py); and the
leaderboard service's two settings objects, which the map and the play scene both hold."""
from shell_ui import ATLAS, DARK, TITLE, WHITE, button, label, popup, rect, sprite

# The service's table; its base address is empty (no service is shipped): the environment's
# TORVIK_LEADERBOARD_URL takes its place for a deployment or a test run (docs/leaderboard.md).
TABLE = "Leaderboard"
ROW = (540, 38)


def texture(ids, name, pos, size, image=""):
    """An object with a texture widget (an avatar or a flag); returns (object, widget id)."""
    cid = ids()
    fields = {"image": image} if image else {}
    return {"id": ids(), "name": name, "position": [pos[0], pos[1], 0], "components": [
        rect(size=size), {"id": cid, "type": "Host::UITexture", "fields": fields}]}, cid


def text(ids, name, value, pos, size, font, color=DARK, align="center"):
    obj, cid = label(ids, name, value, pos, size, font, color)
    obj["components"][1]["fields"]["alignment"] = align
    return obj, cid


def service(ids):
    """FirebaseManager and GameFirebaseConfig with their scene values."""
    return [{"id": ids(), "name": "FirebaseManager", "components": [
                {"type": "FirebaseManager", "fields": {"FirebaseAndroidUrl": ""}}]},
            {"id": ids(), "name": "GameFirebaseConfig", "components": [
                {"type": "GameFirebaseConfig", "fields": {"Table": TABLE}}]}]


def identity(ids, refs, avatar_x, size):
    """Avatar (over its frame), flag and name of a row or slot."""
    frame, _ = sprite(ids, "AvatarFrame", "avatar", (avatar_x, 0), (size + 4, size + 4))
    avatar, refs["Avatar"] = texture(ids, "Avatar", (avatar_x, 0), (size, size))
    flag, refs["Flag"] = texture(ids, "Flag", (avatar_x + size / 2 + 26, 0), (30, 20), "resources/Flags/default")
    return [frame, avatar, flag]


def row_template(ids, kind, position=True):
    """A row of a board, inactive: the boards copy it into their grid. The own row has no
    position label (it is given -1)."""
    refs = {}
    children = []
    if kind == "B_RankItem" and not position:
        pass
    elif kind == "B_RankItem":
        stt, refs["TxtStt"] = text(ids, "TxtStt", "", (-245, 0), (44, 34), 22, TITLE)
        children.append(stt)
    else:
        stt, refs["TxtStt"] = text(ids, "TxtStt", "", (-245, 0), (44, 34), 22, TITLE)
        medal, refs["SpriteStt"] = sprite(ids, "SpriteStt", "1-Text", (-245, 0), (30, 30))
        children += [stt, medal]
    children += identity(ids, refs, -200, 32)
    name, refs["TxtUserName"] = text(ids, "TxtUserName", "", (-45, 0), (200, 34), 20, DARK, "left")
    children.append(name)
    if kind == "B_RankItem":
        lvl, refs["TxtLevel"] = text(ids, "TxtLevel", "", (92, 0), (104, 34), 17)
        score, refs["TxtScore"] = text(ids, "TxtScore", "", (205, 0), (116, 34), 17)
        children += [lvl, score]
    elif kind == "V_LeaderItemTime":
        t, refs["TxtTime"] = text(ids, "TxtTime", "", (175, 0), (200, 34), 18)
        children.append(t)
    else:
        score, refs["TxtScore"] = text(ids, "TxtScore", "", (175, 0), (200, 34), 18)
        children.append(score)
    cid = ids()
    obj = {"id": ids(), "name": kind, "active": False, "components": [
        rect(size=ROW),
        {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "row"}},
        {"id": cid, "type": kind, "fields": {k: {"ref": v} for k, v in refs.items()}}],
        "children": children}
    return obj, cid


def board_page(ids, name, kind, board=None, active=False):
    """A page with a grid of two columns of ten rows, its row template and loading text.
    `board` names the board component placed on the page (none for the popup's own list, which
    the popup holds); returns (page, refs of ItemPref, Grid and Loading)."""
    template, template_id = row_template(ids, kind)
    grid_id = ids()
    grid = {"id": ids(), "name": "Grid", "position": [0, 180, 0], "components": [
        rect(size=(ROW[0] * 2, ROW[1] * 10)),
        {"id": grid_id, "type": "Host::UIGrid", "fields": {
            "cellWidth": ROW[0] + 8, "cellHeight": ROW[1], "maxPerLine": 10, "arrangement": "vertical",
            "pivot": [0.5, 1]}}]}
    loading, _ = text(ids, "Loading", "Loading...", (0, 0), (400, 60), 34, TITLE)
    loading["active"] = False
    refs = {"ItemPref": {"ref": template_id}, "Grid": {"ref": grid_id}, "Loading": {"ref": loading["id"]}}
    page = {"id": ids(), "name": name, "active": active, "position": [0, -10, 0],
            "components": [rect(size=(1100, 400))], "children": [template, grid, loading]}
    if board:
        page["components"].append({"id": ids(), "type": board, "fields": dict(refs)})
    return page, refs


def rank_popup(ids):
    refs = {}

    def content(owner):
        stage, refs["own"] = board_page(ids, "PageStage", "B_RankItem", active=True)
        time_page, _ = board_page(ids, "PageTime", "V_LeaderItemTime", "V_LeaderTimeManager")
        score_page, _ = board_page(ids, "PageScore", "V_LeaderItemScore", "V_LeaderScoreManager")
        tabs_id = ids()
        tabs = {"id": ids(), "name": "Tabs", "position": [0, 232, 0], "components": [
            rect(size=(900, 60)),
            {"id": tabs_id, "type": "LeaderTabs", "fields": {
                "Pages": [{"ref": stage["id"]}, {"ref": time_page["id"]}, {"ref": score_page["id"]}]}}],
            "children": [button(ids, "Tab" + title, tabs_id, handler, title, pos=(-300 + 300 * i, 0), size=(220, 56),
                                font=30)
                         for i, (title, handler) in enumerate((("Stage", "ShowFirst"), ("Time", "ShowSecond"),
                                                               ("Score", "ShowThird")))]}
        # The own row and the sign-in button under the pages.
        self_id = ids()
        own_row, own_row_id = row_template(ids, "B_RankItem", position=False)
        own_row["name"] = "MyLeaderItem"
        own_row["position"] = [0, -262, 0]
        login = button(ids, "ButtonLogin", self_id, "OnClickLogin", "Sign in to join", pos=(0, -262),
                       size=(320, 60), font=28)
        leader_self = {"id": self_id, "name": "LeaderSelf", "components": [
            rect(size=(600, 60)),
            {"id": ids(), "type": "V_LeaderSelfManager", "fields": {
                "ButtonLogin": {"ref": login["id"]}, "MyLeaderItem": {"ref": own_row_id}}}],
            "children": [own_row, login]}
        refs["self"] = leader_self["components"][1]["id"]
        exit_ = button(ids, "ButtonExit", owner, "OnClickExit", "X", pos=(540, 300), size=(64, 64))
        return [stage, time_page, score_page, tabs, leader_self, exit_]

    obj = popup(ids, "PopupRank", "V_PopupRank", {}, content, panel_size=(1180, 680), title="")
    obj["components"][2]["fields"].update(refs["own"])
    obj["components"][2]["fields"]["LeaderSelf"] = {"ref": refs["self"]}
    return obj


def social_popup(ids):
    refs = {}

    def content(owner):
        warn, _ = text(ids, "TxtWarning", "Come back tomorrow for more lives", (0, -95), (600, 50), 28, TITLE)
        warn["active"] = False
        refs["TxtWarning"] = {"ref": warn["id"]}
        return [text(ids, "TxtShare", "Share the game: +2 lives", (-90, 90), (400, 60), 32)[0],
                button(ids, "ButtonShare", owner, "OnClickShare", "Share", pos=(200, 90), size=(180, 70)),
                text(ids, "TxtInvite", "Invite friends: +2 lives", (-90, 0), (400, 60), 32)[0],
                button(ids, "ButtonInvite", owner, "OnClickInvite", "Invite", pos=(200, 0), size=(180, 70)),
                warn,
                button(ids, "ButtonClose", owner, "Hide", "Close", pos=(0, -170), size=(220, 70))]

    obj = popup(ids, "PopupFacebook", "PopupFacebook", {}, content, title="Friends")
    obj["components"][2]["fields"].update(refs)
    return obj


def daily_popup(ids):
    items = []

    def content(owner):
        children = []
        for d in range(1, 8):
            item_id = ids()
            day, day_id = text(ids, "TxtDay", "Day %d" % d, (0, 60), (120, 40), 26, TITLE)
            lives = text(ids, "TxtLife", "+%d Life" % (3 if d == 7 else 1), (0, 10), (120, 40), 24)[0]
            get = button(ids, "ButtonGet", item_id, "OnClickGet", "Get", pos=(0, -50), size=(100, 50), font=26)
            get["active"] = False
            tick, _ = sprite(ids, "TickIcon", "tick", (0, -50), (48, 48))
            tick["active"] = False
            comp_id = ids()
            children.append({"id": item_id, "name": "Day%d" % d, "position": [-420 + 140 * (d - 1), 20, 0],
                             "components": [rect(size=(124, 180)),
                                            {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "row"}},
                                            {"id": comp_id, "type": "V_DailyItem", "fields": {
                                                "TxtDay": {"ref": day_id}, "ButtonGet": {"ref": get["id"]},
                                                "TickIcon": {"ref": tick["id"]}}}],
                             "children": [day, lives, get, tick]})
            items.append({"ref": comp_id})
        children.append(button(ids, "ButtonClose", owner, "OnClickExit", "Close", pos=(0, -170), size=(220, 70)))
        return children

    obj = popup(ids, "PopupDailyGift", "V_PopupDailyGift", {}, content, panel_size=(1040, 460), title="Daily gift")
    obj["components"][2]["fields"]["DailyItemList"] = items
    return obj


def free_popup(ids):
    panels = []

    def panel_frame(name, pos, title, children, component):
        cid = ids()
        panels.append({"ref": cid})
        head = text(ids, "TxtTitle", title, (0, 50), (420, 40), 28, TITLE)[0]
        return {"id": ids(), "name": name, "position": [pos[0], pos[1], 0], "components": [
            rect(size=(460, 160)), {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "row"}},
            {"id": cid, **component}], "children": [head] + children}

    def hour(name, pos, title, fields):
        owner = ids()
        t, t_id = text(ids, "TxtTime", "--:--", (-100, -20), (200, 50), 30)
        get = button(ids, "ButtonGet", owner, "OnClickGet", "Get", pos=(120, -20), size=(150, 60))
        get["active"] = False
        get_label = get["children"][0]["components"][1]["id"]
        obj = panel_frame(name, pos, title, [t, get], {"type": "V_FreeItemHour", "fields": {
            **fields, "TxtTime": {"ref": t_id}, "ButtonGet": {"ref": get["id"]}, "TxtButtonGet": {"ref": get_label}}})
        obj["id"] = owner
        return obj

    def daily(name, pos, title, kind, picture, warning):
        owner = ids()
        pic, pic_id = texture(ids, picture, (-160, -20), (64, 64) if picture == "Avatar" else (60, 40),
                              "" if picture == "Avatar" else "resources/Flags/default")
        get = button(ids, "ButtonGet", owner, "OnClickGet", "Get +1", pos=(80, -20), size=(180, 60))
        get["active"] = False
        warn = text(ids, "PanelWarning", warning, (60, -20), (300, 60), 22)[0]
        warn["active"] = False
        nextday = text(ids, "PanelNextDay", "Come back tomorrow", (60, -20), (300, 60), 24)[0]
        nextday["active"] = False
        children = [pic, get, warn, nextday]
        if picture == "Avatar":
            children.insert(0, sprite(ids, "AvatarFrame", "avatar", (-160, -20), (68, 68))[0])
        obj = panel_frame(name, pos, title, children, {"type": kind, "fields": {
            picture: {"ref": pic_id}, "ButtonGet": {"ref": get["id"]}, "PanelWarning": {"ref": warn["id"]},
            "PanelNextDay": {"ref": nextday["id"]}, "Life": 1}})
        obj["id"] = owner
        return obj

    def content(owner):
        return [hour("FreeHour", (-240, 110), "A free life every hour",
                     {"Id": 2, "Key": "free_life_hour", "TimeReward": 3600, "Life": 1, "Type": 0}),
                hour("FreeVideo", (240, 110), "Watch a video: +2 lives",
                     {"Id": 3, "Key": "free_life_video", "TimeReward": 1800, "Life": 2, "Type": 1}),
                daily("FreeTopPlayer", (-240, -70), "Top player's daily life", "V_FreeTopPlayer", "Avatar",
                      "Be first on the map"),
                daily("FreeTopCountry", (240, -70), "Top country's daily life", "V_FreeTopCountry", "Flag",
                      "Play from the top country"),
                button(ids, "ButtonClose", owner, "OnClickExit", "Close", pos=(0, -215), size=(220, 60))]

    obj = popup(ids, "PopupFree", "V_PopupFree", {}, content, panel_size=(1000, 560), title="Free lives")
    obj["components"][2]["fields"]["FreeitemList"] = panels
    return obj


def top_players(ids):
    """The map's panel of the three best players."""
    slots, children = [], [text(ids, "TxtTitle", "Top players", (0, 130), (400, 50), 34, TITLE)[0]]
    for i in range(3):
        refs = {}
        parts = identity(ids, refs, -190, 56)
        name, refs["TxtUserName"] = text(ids, "TxtUserName", "---", (10, 12), (240, 36), 26, DARK, "left")
        lvl, refs["TxtLevel"] = text(ids, "TxtLevel", "", (40, -18), (160, 30), 20)
        score, refs["TxtScore"] = text(ids, "TxtScore", "", (170, -18), (160, 30), 20)
        cid = ids()
        slots.append({"ref": cid})
        children.append({"id": ids(), "name": "TopPlayer%d" % (i + 1), "position": [0, 65 - 90 * i, 0],
                         "components": [rect(size=(500, 80)),
                                        {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "row"}},
                                        {"id": cid, "type": "V_MapTopPlayer", "fields": {
                                            k: {"ref": v} for k, v in refs.items()}}],
                         "children": parts + [name, lvl, score]})
    return {"id": ids(), "name": "MapTopPlayers", "position": [0, 40, 0], "components": [
        rect(size=(520, 330)), {"type": "Host::UISprite", "fields": {"sprite": ATLAS + "panel"}},
        {"type": "V_MapTopPlayerManager", "fields": {"MapTopPlayerList": slots}}], "children": children}


def map_objects(ids, map_root_id):
    """The open buttons (for the map's own children) and the scene's further objects."""
    rank, social, gift, free = rank_popup(ids), social_popup(ids), daily_popup(ids), free_popup(ids)
    buttons = [
        button(ids, "ButtonRank", map_root_id, "OnClickRank", "Rank", pos=(40, 150), size=(200, 70), anchor=(0, 0.5),
               pivot=(0, 0.5)),
        button(ids, "ButtonFacebook", map_root_id, "OnClickFacebook", "Friends", pos=(40, 60), size=(200, 70),
               anchor=(0, 0.5), pivot=(0, 0.5)),
        button(ids, "ButtonDailyGift", gift["id"], "Show", "Gift", pos=(40, -30), size=(200, 70), anchor=(0, 0.5),
               pivot=(0, 0.5)),
        button(ids, "ButtonFree", free["id"], "Show", "Free lives", pos=(40, -120), size=(200, 70),
               anchor=(0, 0.5), pivot=(0, 0.5), font=30)]
    return buttons + [top_players(ids)], service(ids) + [rank, social, gift, free]
