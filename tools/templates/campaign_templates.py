# Writes the campaign and quest screen templates (the campaign map and its story row, the
# campaign info, new map and level promotion popups, the quest screen, its rows, the completed
# overlay and the hint popup) under data/Resources/UI.
# Run from the repository root: python3 tools/templates/campaign_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt

C = '@Art/Campaign/CampaignUI'
S = '@Art/Campaign/CampaignStars'
DIFFICULTIES = ["bronze", "silver", "gold", "onyx", "platinum"]
PIPS = 5    # the longest campaign and the longest story of the shipped maps need three

# Images here take no touches unless asked to.
def img(sprite=None, color=None, typ=None, raycast=False, extra=None):
    return kit.img(sprite, color, typ, raycast, extra)
def txt(text, size, color="#ffffffff", align=4, bold=False):
    return kit.txt(text, size, color, align, bold)
def button(target):
    return {"type": "Engine.UI.Button", "fields": {"targetGraphic": target}}
def safe_offset(edge):
    return {"type": "Hexling.Unity.UI.VuSafeAreaOffset", "fields": {"edge": edge}}
SAFE_TOP = 1; SAFE_BOTTOM = 2
def label_button(name, r, key, text, sprite="button_primary" + W, size=34, path=None):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))])
def write(area, root):
    os.makedirs(R + 'UI/' + area, exist_ok=True)
    json.dump(root, open(R + 'UI/' + area + '/' + root["name"] + '.prefab.json', 'w'), indent=1)

# ---- the campaign map ----
# The screen sits between the base screen's top and bottom bars and leaves its backdrop to the
# base screen, which shows the map's background.
screen = obj("ui_campaign_screen", rect((0, 0), (1, 1)), [
    {"type": "Zeph.CampaignScreen", "fields": {
        "storyEntryPrefab": "UI/Campaign/StoryEntry", "storyContainer": "Stories", "mapNameText": "Header/MapName",
        "loadingIndicator": "Loading", "prevMapButton": "Header/PrevMap", "nextMapButton": "Header/NextMap",
        "noContentPanel": "NoContent", "noContentText": "NoContent/Text", "boxPromotionContainer": "Promotion",
        "registerBackAction": True, "backAction": 1}}], [
    obj("Header", rect((0, 1), (1, 1), (-40, 120), (0, -450)), [img("panel_dark" + W, typ=1), safe_offset(SAFE_TOP)], [
        obj("PrevMap", rect((0, 0.5), (0, 0.5), (110, 100), (70, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Header/PrevMap")],
            [obj("Arrow", rect((0.5, 0.5), (0.5, 0.5), (64, 64)), [img("arrow_left" + C)])]),
        obj("MapName", rect((0, 0), (1, 1), (-280, -10)), [txt("", 50, "#ffd95aff", bold=True)]),
        obj("NextMap", rect((1, 0.5), (1, 0.5), (110, 100), (-70, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Header/NextMap")],
            [obj("Arrow", rect((0.5, 0.5), (0.5, 0.5), (64, 64)), [img("arrow_right" + C)])]),
    ]),
    obj("Stories", rect((0.5, 1), (0.5, 1), (980, 930), (0, -1000)), [
        {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 20.0, "childAlignment": 1, "childControlWidth": False,
                                                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}},
        safe_offset(SAFE_TOP)]),
    obj("Loading", rect((0.5, 0.5), (0.5, 0.5), (600, 90)), ltxt("ui_loading", "Loading...", 44, bold=True)),
    obj("NoContent", rect((0.5, 0.5), (0.5, 0.5), (820, 300)), [img("panel" + W, typ=1)], [
        obj("Text", rect((0, 0), (1, 1), (-60, -40)), [txt("", 38, "#4a3426ff", bold=True)])], active=False),
    obj("Promotion", rect((0.5, 0), (0.5, 0), (900, 180), (0, 330)), [safe_offset(SAFE_BOTTOM)]),
])
write('Campaign', screen)

# ---- the story row ----
pips = []
for i in range(PIPS):
    x = 515 + i * 62
    pips.append(obj("PipShadow%d" % i, rect((0, 0), (0, 0), (48, 48), (x, 56)), [img("pip_shadow" + C)], active=False))
    pips.append(obj("Pip%d" % i, rect((0, 0), (0, 0), (48, 48), (x, 56)), [img("pip" + C)], active=False))
row = obj("StoryEntry", rect((0.5, 1), (0.5, 1), (960, 290)), [
    img("panel_dark" + W, typ=1),
    {"type": "Engine.UI.RectMask2D", "fields": {}},
    {"type": "Zeph.StoryEntry", "fields": {
        "backgroundArt": "ArtFrame/Art", "teamIcon": "TeamIcon", "titleText": "Unlocked/Title",
        "battleButton": "Battle", "battleButtonLabel": "Battle/Label", "battleText": "Battle/Text", "battleImage": "Battle/Swords",
        "lockObject": "Battle/Lock", "deckPowerObject": "Unlocked/Power", "deckPowerText": "Unlocked/Power/Text",
        "difficultyObject": "Unlocked/Difficulty", "difficultyText": "Unlocked/Difficulty/Text", "starImage": "Unlocked/Star",
        "pipImages": ["Unlocked/Pip%d" % i for i in range(PIPS)], "pipShadowImages": ["Unlocked/PipShadow%d" % i for i in range(PIPS)],
        "starSprites": ["star_%s%s" % (d, S) for d in DIFFICULTIES],
        "starShadowSprites": ["star_%s_shadow%s" % (d, S) for d in DIFFICULTIES],
        "unlockedContent": "Unlocked", "lockedContent": "Locked", "lockedText": "Locked/Text"}}], [
    obj("ArtFrame", rect((0, 0), (0.44, 1)), [img(color="#00000055")], [
        obj("Art", rect((0.5, 0.5), (0.5, 0.5), (430, 430)), [img(extra={"preserveAspect": True})])]),
    obj("TeamIcon", rect((0, 1), (0, 1), (84, 84), (56, -56)), [img(extra={"preserveAspect": True})]),
    obj("Unlocked", rect((0, 0), (1, 1)), [], [
        obj("Title", rect((0, 1), (0, 1), (400, 70), (650, -52)), [txt("", 36, "#ffffffff", 3, True)]),
        obj("Power", rect((0, 1), (0, 1), (380, 60), (640, -125)), [], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (52, 52), (26, 0)), [img("power" + C)]),
            obj("Text", rect((0, 0), (1, 1), (-70, 0), (35, 0)), [txt("0", 34, "#ffffffff", 3, True)])]),
        obj("Difficulty", rect((0, 1), (0, 1), (380, 60), (640, -125)), [], [
            obj("Text", rect((0, 0), (1, 1)), [txt("", 32, "#ffd95aff", 3, True)])], active=False),
        obj("Star", rect((0, 0), (0, 0), (76, 76), (462, 56)), [img("star_bronze" + S, extra={"preserveAspect": True})]),
    ] + pips),
    obj("Locked", rect((0.44, 0), (0.74, 1)), [], [
        obj("Text", rect((0, 0), (1, 1), (-30, -40)), [txt("", 28, "#d8d0e8ff", 3)])], active=False),
    obj("Battle", rect((1, 0.5), (1, 0.5), (236, 170), (-138, 0)), [img("button_primary" + W, typ=1, raycast=True), button("Battle")], [
        obj("Swords", rect((0.5, 1), (0.5, 1), (64, 64), (0, -42)), [img("swords" + C)]),
        obj("Text", rect((0, 0), (1, 0.62), (-16, 0), (0, 8)), ltxt("campaign_battle_button", "Battle", 36, bold=True)),
        obj("Label", rect((0, 0), (1, 0.3), (-12, 0), (0, 4)), [txt("", 22, bold=True)]),
        obj("Lock", rect((0.5, 0.5), (0.5, 0.5), (96, 96)), [img("lock" + C)], active=False),
    ]),
])
write('Campaign', row)
