# Writes the campaign and quest screen templates (the campaign map and its story row, the
# campaign info, new map and level promotion popups, the quest screen, its rows, the completed
# overlay and the hint popup) under data/Resources/UI.
# Run from the repository root: python3 tools/templates/campaign_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, inert_img as img, txt, button, fill, safe_offset, SAFE_TOP, SAFE_BOTTOM

C = '@Art/Campaign/CampaignUI'
S = '@Art/Campaign/CampaignStars'
DIFFICULTIES = ["bronze", "silver", "gold", "onyx", "platinum"]
PIPS = 5    # the longest campaign and the longest story of the shipped maps need three

def label_button(name, r, key, text, sprite="button_primary" + W, size=34, path=None):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))])
write = kit.write_to

# ---- the campaign map ----
# The screen sits between the base screen's top and bottom bars and leaves its backdrop to the
# base screen, which shows the map's background.
screen = obj("ui_campaign_screen", rect((0, 0), (1, 1)), [
    {"type": "Zeph.CampaignScreen", "fields": {
        "storyEntryPrefab": "UI/Campaign/StoryEntry", "storyContainer": "Stories", "mapNameText": "Header/MapName",
        "loadingIndicator": "Loading", "prevMapButton": "Header/PrevMap", "nextMapButton": "Header/NextMap",
        "noContentPanel": "NoContent", "noContentText": "NoContent/Text", "boxPromotionContainer": "Promotion",
        "boxPromotionPrefab": "UI/Campaign/BoxPromotionEntry",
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

# ---- the promotion tile: a shop box the map promotes, bought through the shop's confirmation ----
promotion = obj("BoxPromotionEntry", rect((0, 0), (1, 1)), [
    {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.0, "interactable": False}},
    {"type": "BoxPromotionEntry", "fields": {"boxImage": "Box", "lockImage": "Lock", "canvasGroup": ".", "dealTitleLabel": "Title",
                                             "flagImage": "Flag", "flagLabel": "Flag/Label", "button": "Button",
                                             "flagLabelFallbackKey": "campaign_promotion_flag"}}], [
    obj("Button", rect((0, 0), (1, 1)), [img("panel" + W, typ=1, raycast=True), button("Button")]),
    obj("Box", rect((0, 0.5), (0, 0.5), (150, 150), (100, 0)), [img("box_premium_body@Art/Rewards/Boxes", extra={"preserveAspect": True})], active=False),
    obj("Title", rect((0, 0), (1, 1), (-420, -30), (30, 12)), [txt("", 38, "#4a3426ff", 3, True)]),
    obj("Subtitle", rect((0, 0), (1, 0.45), (-420, 0), (30, 8)), ltxt("campaign_promotion_subtitle", "Open it in the shop for new cats!", 26, "#6a5646ff", 3)),
    obj("Buy", rect((1, 0.5), (1, 0.5), (170, 100), (-110, 0)), [img("button_primary" + W, typ=1)],
        [obj("Label", fill(), ltxt("campaign_promotion_buy", "Get", 34, bold=True))]),
    obj("Flag", rect((0, 1), (0, 1), (170, 56), (95, -6)), [img("button_primary" + W, typ=1)],
        [obj("Label", fill(), [txt("", 24, bold=True)])]),
    obj("Lock", rect((0, 0), (1, 1)), [img(color="#000000aa")],
        [obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (90, 90)), [img("lock" + C)])], active=False),
])
write('Campaign', promotion)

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
        obj("Title", rect((0, 1), (0, 1), (270, 90), (567, -56)), [txt("", 32, "#ffffffff", 3, True)]),   # clear of the battle button
        obj("Power", rect((0, 1), (0, 1), (270, 60), (567, -130)), [], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (52, 52), (26, 0)), [img("power" + C)]),
            obj("Text", rect((0, 0), (1, 1), (-70, 0), (35, 0)), [txt("0", 34, "#ffffffff", 3, True)])]),
        obj("Difficulty", rect((0, 1), (0, 1), (270, 60), (567, -130)), [], [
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

# ---- popups of the map ----
def popup_frame(name, size, comps, children, title_key=None, title=""):
    kids = []
    if title_key:
        kids.append(obj("Header", rect((0, 1), (1, 1), (-36, 96), (0, -66)), [img("panel_dark" + W, typ=1)],
                        [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt(title_key, title, 40, bold=True))]))
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), size), [img("panel" + W, typ=1, raycast=True)] + comps, kids + children)

level = popup_frame("ui_level_promotion_popup", (640, 620), [
    {"type": "Zeph.LevelPromotionPopup", "fields": {"headlineText": "Headline", "levelText": "Badge/Level", "iconImage": "Avatar",
                                                     "backActionButton": "Okay", "registerBackAction": True, "backAction": 1}}], [
    obj("Headline", rect((0, 1), (1, 1), (-40, 100), (0, -80)), [txt("", 56, "#4a3426ff", bold=True)]),
    obj("Avatar", rect((0.5, 0.5), (0.5, 0.5), (220, 220), (0, 40)), [img("par_whiskerton_icon@Art/Portraits/Paragons", extra={"preserveAspect": True})]),
    obj("Badge", rect((0.5, 0.5), (0.5, 0.5), (120, 120), (110, -60)), [img("star_gold" + S, extra={"preserveAspect": True})],
        [obj("Level", rect((0, 0), (1, 1)), [txt("1", 44, "#4a3426ff", bold=True)])]),
    label_button("Okay", rect((0.5, 0), (0.5, 0), (300, 110), (0, 90)), "ui_okay", "OK"),
])
write('Campaign', level)

SKILLS = 3
CARDS = 9
def skill_row(i):
    row = kit.nest(kit.load("UI/Cards/ui_skill_widget"), "Skill%d" % i, rect((0.5, 1), (0.5, 1), (720, 150), (0, -47 - 96 * i)), active=False)
    row["rectTransform"]["localScale"] = [0.62, 0.62, 1]
    # It sits under "Skills": its paths from the popup's root go through it.
    def under(node):
        for comp in node.get("components", []):
            for key, value in comp.get("fields", {}).items():
                if isinstance(value, str) and value.startswith("Skill%d/" % i): comp["fields"][key] = "Skills/" + value
        for child in node.get("children", []): under(child)
    under(row)
    return row
newmap = popup_frame("ui_enter_new_campaign", (960, 1600), [
    {"type": "Zeph.EnterCampaignFirstPopup", "fields": {
        "backgroundImage": "Backdrop", "teamIcon": "TeamIcon", "teamTitleText": "TeamTitle", "teamNameText": "TeamName",
        "cardAmountText": "Amounts", "teamStoryText": "Story", "skillListText": "SkillList",
        "skillWidgets": ["Skills/Skill%d" % i for i in range(SKILLS)], "cardEntries": ["Cards/Card%d" % i for i in range(CARDS)],
        "backActionButton": "Okay", "registerBackAction": True, "backAction": 1}}], [
    obj("Backdrop", rect((0, 0.58), (1, 1), (-40, -40)), [img(color="#ffffffff")]),
    obj("Shade", rect((0, 0.58), (1, 1), (-40, -40)), [img(color="#00000066")]),
    obj("Heading", rect((0, 1), (1, 1), (-60, 70), (0, -70)), ltxt("campaign_new_map_heading", "A new rival appears!", 36, "#ffd95aff", bold=True)),
    obj("TeamIcon", rect((0.5, 1), (0.5, 1), (200, 200), (0, -250)), [img(extra={"preserveAspect": True})]),
    obj("TeamTitle", rect((0, 1), (1, 1), (-60, 80), (0, -400)), [txt("", 52, "#ffffffff", bold=True)]),
    obj("TeamName", rect((0, 1), (1, 1), (-60, 50), (0, -470)), [txt("", 30, "#ffe9b0ff")]),
    obj("Story", rect((0, 1), (1, 1), (-100, 150), (0, -760)), [txt("", 30, "#4a3426ff")]),
    obj("Amounts", rect((0, 1), (1, 1), (-100, 60), (0, -860)), [txt("", 28, "#4a3426ff", bold=True)]),
    obj("SkillList", rect((0, 1), (1, 1), (-100, 50), (0, -910)), [txt("", 26, "#4a3426ff")]),
    # The team skills at full strength: the card kit's skill widget, one row each.
    obj("Skills", rect((0.5, 1), (0.5, 1), (720, 290), (0, -1080)), [], [skill_row(i) for i in range(SKILLS)]),
    # The team's cards, dealt in one after another into the card kit's team-row slots.
    obj("Cards", rect((0.5, 0), (0.5, 0), (900, 220), (0, 290)), [],
        [obj("Card%d" % i, rect((0.5, 0.5), (0.5, 0.5), (90, 120), (-400 + 100 * i, 0)), [
            {"type": "Engine.UI.RawImage", "fields": {"raycastTarget": False}},
            {"type": "TeamSkillCardEntry", "fields": {"cardImage": "Cards/Card%d" % i}}], active=False) for i in range(CARDS)]),
    label_button("Okay", rect((0.5, 0), (0.5, 0), (340, 110), (0, 100)), "campaign_new_map_go", "Let's go!"),
])
write('Campaign', newmap)

# ---- quests ----
TABS = [("MainQuest", "quests_tab_main", "Quests"), ("DailyQuest", "quests_tab_daily", "Daily"), ("EventQuest", "quests_tab_event", "Events")]
def scroll_list(name, r, content_path):
    return obj(name, r, [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": content_path + "/Viewport/Content", "viewport": content_path + "/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 18.0, "childAlignment": 1, "padding": [0, 0, 10, 10],
                                                                      "childControlWidth": False, "childControlHeight": True,
                                                                      "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])])
def note(name, key, text, active=False):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), (760, 200)), [img("panel_dark" + W, typ=1)],
               [obj("Text", rect((0, 0), (1, 1), (-40, -30)), ltxt(key, text, 34, bold=True))], active=active)
tabs = []
for i, (name, key, text) in enumerate(TABS):
    tabs.append(obj(name + "Tab", rect((0, 0), (0, 0), (300, 100), (165 + 315 * i, 55)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name + "Tab")], [
        obj("Highlight", rect((0, 0), (1, 1), (8, 8)), [img("button_primary" + W, typ=1), {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 1.0 if i == 0 else 0.0, "blocksRaycasts": False}}]),
        obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, 34, bold=True))]))
quests = obj("ui_quest_popup", rect((0, 0), (1, 1)), [
    img(color="#140f1ecc", raycast=True),
    {"type": "Zeph.QuestPopup", "fields": {
        "categories": [{"name": n, "tabHighlight": "Tabs/%sTab/Highlight" % n, "button": "Tabs/%sTab" % n,
                        "activeObjects": ["Panel/%s" % n]} for (n, _, _) in TABS],
        "questEntryPrefab": "UI/Quests/QuestEntry",
        "questContainer": "Panel/MainQuest/List/Viewport/Content", "questScrollView": "Panel/MainQuest/List",
        "mainQuestsCompletedObj": "Panel/MainQuest/AllDone",
        "dailyQuestContainer": "Panel/DailyQuest/List", "dailyQuestsCompleteObj": "Panel/DailyQuest/AllDone",
        "eventQuestContainer": "Panel/EventQuest/List/Viewport/Content", "eventQuestsCompleteObj": "Panel/EventQuest/AllDone",
        "eventNotConnectedObj": "Panel/EventQuest/NotConnected",
        "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Title", rect((0, 1), (1, 1), (-300, 110), (0, -220)), ltxt("quests_title", "Quests", 60, "#ffd95aff", bold=True) + [safe_offset(SAFE_TOP)]),
    obj("Close", rect((1, 1), (1, 1), (110, 110), (-90, -220)), [img("button_secondary" + W, typ=1, raycast=True), button("Close"), safe_offset(SAFE_TOP)],
        [obj("Label", rect((0, 0), (1, 1)), [txt("X", 44, bold=True)])]),
    obj("Tabs", rect((0, 1), (1, 1), (-60, 110), (0, -350)), [safe_offset(SAFE_TOP)], tabs),
    obj("Panel", rect((0, 0), (1, 1), (-60, -630), (0, -245)), [img("panel" + W, typ=1)], [
        obj("MainQuest", rect((0, 0), (1, 1)), [], [scroll_list("List", rect((0, 0), (1, 1), (-20, -30)), "Panel/MainQuest/List"),
                                                     note("AllDone", "quests_all_done", "Every quest is done. New ones come soon!")]),
        obj("DailyQuest", rect((0, 0), (1, 1)), [], [
            obj("List", rect((0, 1), (1, 1), (0, 0), (0, -20), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 18.0, "childAlignment": 1, "childControlWidth": False,
                                                                      "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}]),
            note("AllDone", "quests_daily_done", "Today's quest is done. Come back tomorrow!")], active=False),
        obj("EventQuest", rect((0, 0), (1, 1)), [], [scroll_list("List", rect((0, 0), (1, 1), (-20, -30)), "Panel/EventQuest/List"),
                                                      note("AllDone", "quests_events_done", "No event is running right now."),
                                                      note("NotConnected", "quests_events_offline", "Connect to the internet to see the events.")], active=False),
    ]),
])
write('Quests', quests)

ROW_W = 940
def quest_row(name, sub):
    height = 150 if sub else 230
    header_children = [
        obj("Light", rect((0, 0), (1, 1)), [img("panel" + W, typ=1, color="#fff8e8ff")], active=False),
        obj("Dark", rect((0, 0), (1, 1)), [img("panel" + W, typ=1, color="#e8dcc4ff")], active=False),
        obj("Selected", rect((0, 0), (1, 1), (8, 8)), [img("button_primary" + W, typ=1, color="#ffffff66")], active=False),
        obj("Icon", rect((0, 0.5), (0, 0.5), (110 if not sub else 80, 110 if not sub else 80), (75 if not sub else 95, 0)), [img(extra={"preserveAspect": True})]),
        obj("Title", rect((0, 1), (1, 1), (-420 if not sub else -460, 50), (-40 if not sub else -60, -38)), [txt("", 32, "#4a3426ff", 3, True)]),
        obj("Description", rect((0, 0), (1, 1), (-420 if not sub else -460, -70 if not sub else -40), (-40 if not sub else -60, -12 if not sub else 0)), [txt("", 26, "#5a4636ff", 3)]),
        obj("Progress", rect((0, 0), (0.6, 0), (-160, 40), (60, 30)), [txt("", 24, "#8a6a4aff", 3, True)], active=False),
        obj("Time", rect((1, 1), (1, 1), (260, 40), (-140, -30)), [txt("", 24, "#c0392bff", 5, True)]),
        # A step keeps its right edge for the Go and hint buttons; its rewards sit just left of them.
        obj("Rewards", rect((1, 0.5), (1, 0.5), (330, 130), (-175 if not sub else -295, -8)), [
            {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 6.0, "childAlignment": 5, "childControlWidth": False,
                                                                    "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
        obj("Lock", rect((0, 0.5), (0, 0.5), (70, 70), (75 if not sub else 95, 0)), [img("lock" + C)], active=False),
        obj("New", rect((0, 1), (0, 1), (50, 50), (30, -30)), [img("new" + C)], active=False),
        obj("Completed", rect((0, 0.5), (0, 0.5), (70, 70), (150 if not sub else 30, -30 if not sub else 0)), [img("check" + C)], active=False),
        obj("Check", rect((1, 0.5), (1, 0.5), (90, 90), (-60, 0)), [img("check" + C)], active=False),
        obj("Go", rect((1, 0), (1, 0), (150, 64) if not sub else (110, 56), (-95, 40) if not sub else (-70, 36)), [img("button_primary" + W, typ=1, raycast=True), button("Header/Go")],
            [obj("Label", rect((0, 0), (1, 1), (-16, -6)), ltxt("quests_go_button", "Go", 28, bold=True))], active=False),
    ]
    if sub:
        header_children.insert(0, obj("Joiner", rect((0, 0.5), (0, 0.5), (12, 150), (20, 0)), [img(color="#c8b08aff")], active=False))
        header_children.append(obj("Number", rect((0, 0.5), (0, 0.5), (60, 50), (40, 40)), [txt("", 24, "#8a6a4aff", 4, True)]))
        header_children.append(obj("Hint", rect((1, 1), (1, 1), (56, 56), (-43, -36)), [img("button_secondary" + W, typ=1, raycast=True), button("Header/Hint")],
                                   [obj("Label", rect((0, 0), (1, 1)), [txt("?", 30, bold=True)])]))
    else:
        header_children.append(obj("Unselected", rect((0.5, 0), (0.5, 0), (40, 24), (0, 14)), [txt("v", 22, "#8a6a4aff", bold=True)]))
        header_children.append(obj("SelectedHeader", rect((0.5, 0), (0.5, 0), (40, 24), (0, 14)), [txt("^", 22, "#8a6a4aff", bold=True)], active=False))
    fields = {
        "questImage": "Header/Icon", "titleLabel": "Header/Title", "descriptionLabel": "Header/Description", "progressLabel": "Header/Progress",
        "selectedImage": "Header/Selected", "entryButton": "Header", "goButton": "Header/Go",
        "timeRemainingLabel": "Header/Time", "rewardPrefab": "UI/Rewards/RewardWidget", "rewardContainer": "Header/Rewards",
        "completedRoot": "Header/Completed", "lockObject": "Header/Lock", "lightBG": "Header/Light", "darkBG": "Header/Dark",
        "unlockedColor": "#ffffffff", "lockedColor": "#7a7a7aff", "notificationIcon": "Header/New", "checkMark": "Header/Check",
        "allowImageRepivoting": False}
    if sub:
        fields.update({"subquestJoiner": "Header/Joiner", "subquestNumberLabel": "Header/Number", "hintButton": "Header/Hint"})
    else:
        fields.update({"subEntryPrefab": "UI/Quests/QuestSubEntry", "subquestContainer": "Subquests/List", "subquestLayoutElement": "Subquests",
                       "selectedHeader": "Header/SelectedHeader", "unselectedHeader": "Header/Unselected"})
    children = [obj("Header", rect((0.5, 1), (0.5, 1), (ROW_W if not sub else ROW_W - 40, height)),
                    [img("panel" + W, typ=1, raycast=True), button("Header"), {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": float(height)}}],
                    header_children)]
    if not sub:
        children.append(obj("Subquests", rect((0.5, 1), (0.5, 1), (ROW_W, 0)), [
            {"type": "Engine.UI.RectMask2D", "fields": {}}, {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 0.0}}], [
            obj("List", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 8.0, "childAlignment": 1, "padding": [0, 0, 8, 8], "childControlWidth": False,
                                                                      "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])]))
    return obj(name, rect((0.5, 1), (0.5, 1), (ROW_W if not sub else ROW_W - 40, height)), [
        {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 0.0, "childAlignment": 1, "childControlWidth": False,
                                                              "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": False}},
        {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}},
        {"type": "Zeph.QuestEntry", "fields": fields}], children)
write('Quests', quest_row("QuestEntry", False))
write('Quests', quest_row("QuestSubEntry", True))

# The banner's row shows the quest; a tap anywhere on the banner is the banner's own.
def inert(node):
    node["components"] = [c for c in node.get("components", []) if c["type"] != "Engine.UI.Button"]
    for c in node["components"]:
        if c["type"] == "Engine.UI.Image": c["fields"]["raycastTarget"] = False
        if c["type"] == "Zeph.QuestEntry":
            for key in ("entryButton", "goButton", "hintButton"): c["fields"].pop(key, None)
    for child in node.get("children", []): inert(child)
    return node
overlay_row = inert(kit.nest(quest_row("Row", True), "Row", rect((0.5, 0.5), (0.5, 0.5), (ROW_W - 40, 150))))
overlay = obj("ui_quest_completed_overlay", rect((0.5, 1), (0.5, 1), (980, 230), (0, -260)), [
    img("panel_dark" + W, typ=1, raycast=True), button("."), safe_offset(SAFE_TOP),
    {"type": "QuestCompletedPopup", "fields": {"questEntry": "Row", "openButton": "."}}], [
    obj("Heading", rect((0, 1), (1, 1), (-40, 50), (0, -32)), ltxt("quests_completed_banner", "Quest progress!", 30, "#ffd95aff", bold=True)),
    overlay_row])
write('Quests', overlay)

hint = popup_frame("ui_quest_hint_popup", (640, 480), [
    {"type": "Pemble.Unity.UI.VuUISimpleOkay", "fields": {"titleLabel": "Header/Title", "descriptionLabel": "Description", "okayLabel": "Okay/Label",
                                                         "okayButton": "Okay", "registerBackAction": True, "backAction": 1}}], [
    obj("Description", rect((0.07, 0.3), (0.93, 1), (0, -140), (0, -70)), [txt("", 30, "#4a3426ff")]),
    label_button("Okay", rect((0.5, 0), (0.5, 0), (280, 100), (0, 80)), "ui_okay", "OK"),
], "quests_hint_title", "How to do it")
write('Quests', hint)

# ---- the campaign info popup ----
info = popup_frame("ui_campaign_popup", (1000, 1460), [
    {"type": "Zeph.CampaignInfoPopup", "fields": {
        "missionTitle": "MissionTitle", "rewardText": "RewardText", "paragonImage": "Paragon/Art", "paragonHealthText": "Paragon/Health/Text",
        "rewardCardPrefab": "UI/Rewards/CampaignCardReward", "rewardPositionPrefab": "UI/Rewards/CampaignRewardPosition",
        "rewardPositionContainer": "Rewards", "rewardsRolodex": "Carousel", "backgroundImage": "Backdrop",
        "battleButton": "Battle", "paragonButton": "Paragon", "mediaButton": "Media",
        "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Backdrop", rect((0, 0.5), (1, 1), (-40, -40)), [img(color="#ffffffff")]),
    obj("Shade", rect((0, 0.5), (1, 1), (-40, -40)), [img(color="#00000070")]),
    obj("Paragon", rect((0.5, 1), (0.5, 1), (380, 380), (0, -250)), [img(color="#00000000", raycast=True), button("Paragon")], [
        obj("Art", rect((0, 0), (1, 1)), [img(extra={"preserveAspect": True})]),
        obj("Health", rect((1, 0), (1, 0), (150, 64), (-40, 20)), [img("button_secondary" + W, typ=1)],
            [obj("Heart", rect((0, 0.5), (0, 0.5), (44, 44), (30, 0)), [img("power" + C)]),
             obj("Text", rect((0, 0), (1, 1), (-60, 0), (25, 0)), [txt("", 32, bold=True)])])]),
    obj("MissionTitle", rect((0, 1), (1, 1), (-80, 90), (0, -520)), [txt("", 40, "#ffffffff", 4, True)]),
    obj("RewardText", rect((0, 0.5), (1, 0.5), (-100, 110), (0, -40)), [txt("", 32, "#4a3426ff", 4, True)]),
    # The campaigns' panels are made under "Rewards" and ride the card kit's carousel.
    obj("Rewards", rect((0.5, 0), (0.5, 0), (0, 0), (0, 430))),
    kit.nest(json.load(open(R + 'UI/Cards/ui_rolodex.prefab.json')), "Carousel", rect((0, 0), (1, 0), (80, 420), (0, 430))),   # as wide as the screen, so the front panel sits in the middle
    obj("Close", rect((1, 1), (1, 1), (90, 90), (-60, -60)), [img("button_secondary" + W, typ=1, raycast=True), button("Close")],
        [obj("Label", rect((0, 0), (1, 1)), [txt("X", 40, bold=True)])]),
    obj("Media", rect((0, 0), (0, 0), (200, 110), (140, 110)), [img("button_secondary" + W, typ=1, raycast=True), button("Media")],
        [obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (64, 64)), [img("energy@Art/Icons/Currencies")])]),
    label_button("Battle", rect((0.5, 0), (0.5, 0), (420, 140), (0, 110)), "campaign_battle_button", "Battle", size=48),
])
write('Campaign', info)

# ---- the upgrade reminder ----
reminder = popup_frame("ui_upgrade_reminder", (760, 700), [
    {"type": "Zeph.UpgradeReminderPopup", "fields": {"messageText": "Message", "upgradeButton": "Upgrade",
                                                    "backActionButton": "Later", "registerBackAction": True, "backAction": 1}}], [
    obj("Icon", rect((0.5, 1), (0.5, 1), (150, 150), (0, -230)), [img("shard@Art/Icons/Currencies", extra={"preserveAspect": True})]),
    obj("Message", rect((0, 0.5), (1, 0.5), (-90, 170), (0, -20)), [txt("", 32, "#4a3426ff", 4, True)]),
    label_button("Upgrade", rect((0.5, 0), (0.5, 0), (300, 110), (-165, 90)), "upgrade_reminder_go", "Upgrade"),
    label_button("Later", rect((0.5, 0), (0.5, 0), (300, 110), (165, 90)), "upgrade_reminder_later", "Later", "button_secondary" + W),
], "upgrade_reminder_title", "Make your cats stronger!")
write('Campaign', reminder)
