# Writes the profile's widget template (the player's badge for a top bar) under data/Resources/UI.
# Run from the repository root: python3 tools/templates/profile_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj

# The widget's images take no touches and its texts are bold.
def img(sprite=None, color=None, typ=None, extra=None):
    return kit.img(sprite, color, typ, False, extra)
def txt(text, size, color="#ffffffff", align=4):
    return kit.txt(text, size, color, align, bold=True)

widget = obj("ui_player_widget", rect((0, 0), (1, 1)), [
    {"type": "Zeph.PlayerWidget", "fields": {
        "playerNameLabel": "Name", "levelLabel": "Level/Text", "powerLevelLabel": "Power/Text", "powerLevelObj": "Power",
        "expFillImage": "Experience/Fill", "avatarImage": "Avatar", "connectionStatusImage": "Connection",
        "connectedSprite": "energy@Art/Icons/Currencies", "notConnectedSprite": "button_disabled" + W,
        # A tap or a hold on the experience bar shows the experience tooltip for two seconds.
        "buttonHeld": "Experience", "tooltipAnchor": "Experience",
        "expToolTip": {"id": "player_exp", "prefabPath": "UI/MainMenu/Tooltip", "showTime": 2.0},
        "nameChangeButton": "NameChange"}}], [
    obj("Avatar", rect((0, 0.5), (0, 0.5), (120, 120), (75, 0)), [img("par_whiskerton_icon@Art/Portraits/Paragons", extra={"preserveAspect": True})]),
    obj("Level", rect((0, 0), (0, 0), (56, 56), (125, 30)), [img("button_primary" + W, typ=1)], [obj("Text", rect((0, 0), (1, 1)), [txt("1", 28)])]),
    obj("Name", rect((0, 0.45), (1, 1), (-280, -10), (20, 0)), [txt("Player", 28, "#4a3426ff", 3)]),
    obj("Experience", rect((0, 0.12), (1, 0.4), (-180, 0), (80, 0)), [kit.img("bar_back" + W, None, 1, True),
                                                                       {"type": "Pemble.Unity.UI.OnButtonHeld", "fields": {}}], [
        obj("Fill", rect((0, 0), (1, 1), (-6, -6)), [img("bar_fill" + W, typ=3, extra={"fillMethod": 0, "fillAmount": 0.0})])]),
    obj("Power", rect((1, 0.45), (1, 1), (110, 0), (-120, 0)), [], [obj("Text", rect((0, 0), (1, 1)), [txt("0", 26, "#4a3426ff", 5)])]),
    obj("Connection", rect((1, 0), (1, 0), (30, 30), (-20, 22)), [img("button_disabled" + W)]),
    # The name-change button beside the name.
    obj("NameChange", rect((1, 1), (1, 1), (52, 52), (-34, -32)), [kit.img("button_secondary" + W, None, 1, True),
                                                                  {"type": "Engine.UI.Button", "fields": {"targetGraphic": "NameChange"}}], [
        obj("Label", rect((0, 0), (1, 1)), [txt("...", 22)])]),
])
os.makedirs(R + 'UI/Profile', exist_ok=True)
json.dump(widget, open(R + 'UI/Profile/ui_player_widget.prefab.json', 'w'), indent=1)
