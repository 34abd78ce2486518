# Writes the fusion screen, the fusion popup and the team screen templates under
# data/Resources/UI/Collection.
# Run from the repository root: python3 tools/templates/fusion_team_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, img, txt, ltxt, button, fill, load

AREA = 'Collection'
CARD = (361.2517, 500)

def action(name, r, key, text, path, primary=False, size=32):
    return obj(name, r, [img(("button_primary" if primary else "button_secondary") + W, typ=1, raycast=True), button(path)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))])
write = kit.writer(AREA)
def scaled(node, scale):
    node["rectTransform"]["localScale"] = [scale, scale, 1]
    return node
def card_pool():
    return obj("CardPool", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (-4000, 0)), [{"type": "CardPool", "fields": {"prefab": "UI/Cards/ui_card_widget"}}])
def heading(name, r, key, text, size=44):
    return obj(name, r, ltxt(key, text, size, "#ffd95aff", bold=True))

# ---- the fusion screen ----
SLOT_SCALE = 0.62
SLOTS = [("One", -340), ("Two", -60), ("Output", 320)]
def recipe_slot(name, x):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), (CARD[0] * SLOT_SCALE, CARD[1] * SLOT_SCALE), (x, 0)), [], [
        obj("Placeholder", fill(), [img("panel_dark" + W, typ=1, color="#ffffff99")], [
            obj("Mark", fill(), [txt("?", 96, "#d8d0e8aa", bold=True)])]),
        obj("Container", rect((0.5, 0.5), (0.5, 0.5), CARD), [], active=False)])
recipe = obj("Recipe", rect((0, 1), (1, 1), (-40, 420), (0, -700)), [img("panel" + W, typ=1)], [
    recipe_slot(n, x) for n, x in SLOTS] + [
    obj("Plus", rect((0.5, 0.5), (0.5, 0.5), (60, 80), (-200, 0)), [txt("+", 64, "#4a3426ff", bold=True)]),
    obj("Equals", rect((0.5, 0.5), (0.5, 0.5), (80, 80), (130, 0)), [txt("=", 64, "#4a3426ff", bold=True)])])
for slot in recipe["children"][:3]:
    slot["children"][1]["rectTransform"]["localScale"] = [SLOT_SCALE, SLOT_SCALE, 1]

# A template nested below the root: its references become paths from the root, its name the last step.
def nest_at(path, template, r, scale=1.0):
    node = scaled(kit.nest(load(template), path, r), scale)
    node["name"] = path.split("/")[-1]
    return node
skills = [nest_at("Preview/Skills/Skill%d" % i, "UI/Cards/ui_skill_widget", rect((0.5, 1), (0.5, 1), (720, 150), (0, -110 - i * 80)), 0.5)
          for i in range(3)]
strip_content = "InventoryStrip/Viewport/Content"
strip = obj("InventoryStrip", rect((0, 1), (1, 1), (-40, 300), (0, -1350)), [
    img("panel_dark" + W, typ=1, color="#ffffffcc", raycast=True),
    {"type": "Engine.UI.ScrollRect", "fields": {"content": strip_content, "viewport": "InventoryStrip/Viewport", "horizontal": True, "vertical": False,
                                                "movementType": 2, "inertia": True}}], [
    obj("Viewport", fill((24, 16)), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
        obj("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
            {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 10, "padding": [10, 10, 0, 0], "childAlignment": 3,
                                                                  "childControlWidth": True, "childControlHeight": False,
                                                                  "childForceExpandWidth": False, "childForceExpandHeight": False}},
            {"type": "Engine.UI.ContentSizeFitter", "fields": {"horizontalFit": 2}},
            {"type": "Zeph.CardCarousel", "fields": {"carouselEntryPrefab": "UI/Collection/CardCarouselEntry", "sortCards": True,
                                                     "stackFusableCards": True, "draggableCards": True, "cardMode": 0}}])]),
    obj("Hint", fill((60, 40)), ltxt("fusion_screen_drag_hint", "Drag a pair up to fuse it.", 26, "#d8d0e866"))])
strip["children"].insert(0, strip["children"].pop())   # the hint under the cards

fusion = obj("ui_fusion_screen", fill(), [
    {"type": "Zeph.FusionScreen", "fields": {
        "registerBackAction": True, "backAction": 1, "backActionButton": "Buttons/Close",
        "recipePlaceholders": ["Recipe/%s/Placeholder" % n for n, _ in SLOTS],
        "recipeContainers": ["Recipe/%s/Container" % n for n, _ in SLOTS],
        "inventoryScrollRect": "InventoryStrip", "inventoryCarousel": strip_content,
        "instructionsRoot": "Instructions", "fusionPreviewRoot": "Preview",
        "availableFusionsLabel": "Header/Available/Text", "instructionsLabel": "Instructions/Text",
        "availableFusionGraphics": ["Header/Available/Icon"],
        "healthPreviewRoot": "Preview/Health", "healthPreviewLabel": "Preview/Health/Text",
        "attackPreviewRoot": "Preview/Attack", "attackPreviewLabel": "Preview/Attack/Text",
        "skillWidgets": ["Preview/Skills/Skill%d" % i for i in range(3)],
        "fuseButton": "Buttons/Fuse", "deckEditorButton": "Buttons/EditDeck"}}], [
    obj("Backdrop", fill(), [img(color="#1b1430ff", raycast=True)]),
    card_pool(),
    obj("Header", rect((0, 1), (1, 1), (-40, 200), (0, -280)), [img("panel" + W, typ=1)], [
        obj("Title", rect((0, 1), (1, 1), (-40, 80), (0, -50)), ltxt("fusion_screen_title", "Fuse cards", 48, "#4a3426ff", bold=True)),
        obj("Available", rect((0.5, 0), (0.5, 0), (640, 80), (0, 55)), [], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (64, 64), (40, 0)), [img("button_primary" + W, typ=1)]),
            obj("Text", rect((0, 0), (1, 1), (-90, 0), (45, 0)), [txt("", 32, "#4a3426ff", 3, True)])])]),
    recipe,
    obj("Instructions", rect((0, 1), (1, 1), (-80, 260), (0, -1040)), [img("panel_dark" + W, typ=1, color="#ffffff88")], [
        obj("Text", fill((40, 30)), [txt("", 32, "#ffffffff")])]),
    obj("Preview", rect((0, 1), (1, 1), (-80, 260), (0, -1040)), [img("panel_dark" + W, typ=1, color="#ffffff88")], [
        obj("Attack", rect((0, 1), (0.5, 1), (-20, 60), (0, -40)), [], [obj("Text", fill(), [txt("", 30, "#ffffffff", 4, True)])]),
        obj("Health", rect((0.5, 1), (1, 1), (-20, 60), (0, -40)), [], [obj("Text", fill(), [txt("", 30, "#ffffffff", 4, True)])]),
        obj("Skills", fill(), [], skills)], active=False),
    strip,
    obj("Buttons", rect((0, 0), (1, 0), (-40, 130), (0, 300)), [{"type": "Hexling.Unity.UI.VuSafeAreaOffset", "fields": {"edge": 2}}], [
        action("Close", rect((0, 0), (0.3, 1), (-12, 0)), "ui_close", "Close", "Buttons/Close", size=30),
        action("EditDeck", rect((0.32, 0), (0.62, 1), (-12, 0)), "fusion_screen_edit_deck", "Edit deck", "Buttons/EditDeck", size=30),
        action("Fuse", rect((0.64, 0), (1, 1), (-12, 0)), "fusion_screen_fuse", "Fuse", "Buttons/Fuse", True, 36)]),
    obj("DraggingCardRoot", fill(), []),
])
write(fusion)

# ---- the fusion popup ----
POPUP_SCALE = 0.6
def popup_card(name, x, key, text):
    return obj(name, rect((0.5, 1), (0.5, 1), (CARD[0] * POPUP_SCALE, CARD[1] * POPUP_SCALE + 60), (x, -360)), [], [
        obj("Caption", rect((0, 1), (1, 1), (40, 40), (0, 10)), ltxt(key, text, 26, "#4a3426ff", bold=True)),
        scaled(obj("Content", rect((0.5, 1), (0.5, 1), CARD, (0, -CARD[1] * POPUP_SCALE / 2 - 20)), []), POPUP_SCALE),
        obj("Label", rect((0, 0), (1, 0), (60, 50), (0, 10)), [txt("", 24, "#4a3426ff")])])
popup = obj("ui_fusion_popup", rect((0.5, 0.5), (0.5, 0.5), (1000, 1100)), [
    img("panel" + W, typ=1, raycast=True),
    {"type": "Zeph.FusionPopup", "fields": {
        "registerBackAction": True, "backAction": 1, "backActionButton": "Close",
        "leftCardContent": "Left/Content", "middleCardContent": "Middle/Content", "rightCardContent": "Right/Content",
        "leftCardLabel": "Left/Label", "middleCardLabel": "Middle/Label", "rightCardLabel": "Right/Label",
        "fusionInfoLabel": "Info", "fusionButton": "Fuse"}}], [
    obj("Header", rect((0, 1), (1, 1), (-36, 100), (0, -66)), [img("panel_dark" + W, typ=1)],
        [heading("Title", rect((0, 0), (1, 1), (-32, -8)), "fusion_popup_title", "Fusion")]),
    popup_card("Left", -320, "fusion_popup_card", "Card"),
    popup_card("Middle", 0, "fusion_popup_partner", "Partner"),
    popup_card("Right", 320, "fusion_popup_result", "Result"),
    obj("Info", rect((0, 1), (1, 1), (-100, 160), (0, -690)), [txt("", 30, "#4a3426ff")]),
    action("Fuse", rect((0.5, 0), (0.5, 0), (420, 120), (0, 210)), "fusion_screen_fuse", "Fuse", "Fuse", True, 36),
    action("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 80)), "ui_close", "Close", "Close", size=32),
])
write(popup)

# ---- the team screen ----
team_entry = obj("TeamInfoEntry", rect((0, 0.5), (0, 0.5), (140, 140)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 140, "preferredHeight": 140}},
    img("panel_dark" + W, typ=1, raycast=True), button("."),
    {"type": "TeamInfoEntry", "fields": {"teamIcon": "Icon", "selectedObj": "Selected", "button": "."}}], [
    obj("Selected", fill((-8, -8)), [img("button_primary" + W, typ=1, color="#ffffffcc")], active=False),
    obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (110, 110)), [img(extra={"preserveAspect": True})])])
write(team_entry)

ROW_SKILLS = 3
row = obj("TeamSkillInfoEntry", rect((0.5, 1), (0.5, 1), (960, 86), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 960, "preferredHeight": 86}},
    {"type": "Zeph.TeamSkillInfoEntry", "fields": {"skills": ["Skills/Skill%d" % i for i in range(ROW_SKILLS)], "levelText": "Level", "bg": "Bg"}}], [
    obj("Bg", fill(), [img("panel_dark" + W, typ=1, color="#ffffff4c")], active=False),
    obj("Level", rect((0, 0), (0, 1), (80, 0), (46, 0)), [txt("", 40, "#ffd95aff", 4, True)]),
    obj("Skills", rect((0, 0), (1, 1), (-100, 0), (50, 0)), [], [
        nest_at("Skills/Skill%d" % i, "UI/Cards/ui_skill_widget", rect((0, 0.5), (0, 0.5), (720, 150), (144 + i * 292, 0)), 0.4)
        for i in range(ROW_SKILLS)])])
for skill in row["children"][2]["children"]:
    skill["active"] = False
write(row)

RARITIES = [("Common", "common_rarity", "Common", "#c9c3d6ff"), ("Rare", "rare_rarity", "Rare", "#4f9be8ff"),
            ("Epic", "epic_rarity", "Epic", "#b06ae0ff"), ("Legendary", "legendary_rarity", "Legendary", "#f2b63cff")]
def rarity_badge(i, name, key, text, colour):
    return obj(name, rect((i / 4.0, 0), ((i + 1) / 4.0, 1), (-16, 0)), [img("panel_dark" + W, typ=1, color=colour)], [
        obj("Label", fill((10, 6)), ltxt(key, text, 28, "#ffffffff", bold=True))])
def rarity_amount(i, name):
    return obj(name, rect((i / 4.0, 0), ((i + 1) / 4.0, 1), (-16, 0)), [txt("0", 36, "#ffd95aff", 4, True)])
def vertical_list(name, path, r):
    return obj(name, r, [img(color="#00000001", raycast=True),
        {"type": "Engine.UI.ScrollRect", "fields": {"content": path + "/Viewport/Content", "viewport": path + "/Viewport", "horizontal": False,
                                                    "vertical": True, "movementType": 2, "inertia": True}}], [
        obj("Viewport", fill(), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 8.0, "childAlignment": 1, "childControlWidth": False,
                                                                      "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])])
def tab(i, name, key, text):
    return obj(name, rect((i / 2.0, 0), ((i + 1) / 2.0, 1), (-16, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name)], [
        obj("Highlight", rect((0, 0), (1, 0), (-24, 10), (0, 8)), [img("bar_fill" + W, typ=1), {"type": "Engine.UI.CanvasGroup", "fields": {}}]),
        obj("Label", fill((20, 10)), ltxt(key, text, 32, bold=True))])

TABS = [("Cards", "team_info_tab_cards", "Cards"), ("Skills", "team_info_tab_skills", "Team skills")]
teams_content = "Teams/Viewport/Content"
rolodex = nest_at("Cards/Rolodex", "UI/Cards/ui_rolodex", rect((0, 1), (1, 1), (0, 560), (0, -300)))
team_skill_widgets = [nest_at("Skills/FullTeam/Skill%d" % i, "UI/Cards/ui_skill_widget", rect((0.5, 1), (0.5, 1), (720, 150), (0, -165 - i * 80)), 0.5)
                      for i in range(3)]
team = obj("ui_team_info_screen", fill(), [
    {"type": "Zeph.TeamInfoScreen", "fields": {
        "registerBackAction": True, "backAction": 1, "backActionButton": "Buttons/Close",
        "rarityItems": ["Cards/Rarities/%s" % r[0] for r in RARITIES], "rarityAmounts": ["Cards/Amounts/%s" % r[0] for r in RARITIES],
        "teamObj": "UI/Collection/TeamInfoEntry", "rarityContainer": "Cards/Rarities", "amountContainer": "Cards/Amounts",
        "content": teams_content, "teamName": "TeamName",
        "categoryPanels": [t[0] for t in TABS], "categoryTabGroups": ["Tabs/%s/Highlight" % t[0] for t in TABS],
        "categoryButtons": ["Tabs/%s" % t[0] for t in TABS],
        "teamSkillEntry": "UI/Collection/TeamSkillInfoEntry", "teamSkillContent": "Skills/Levels/Viewport/Content",
        "noTeamSkillRoot": "Skills/NoTeamSkills", "rolodex": "Cards/Rolodex", "teamStory": "Cards/Story",
        "skillWidgets": ["Skills/FullTeam/Skill%d" % i for i in range(3)], "teamTeamSkills": "Skills/FullTeam/Sentence",
        "teamSkillObj": "Skills/FullTeam"}}], [
    obj("Backdrop", fill(), [img(color="#1b1430ff", raycast=True)]),
    card_pool(),
    obj("Header", rect((0, 1), (1, 1), (-40, 130), (0, -225)), [img("panel" + W, typ=1)], [
        obj("Title", fill((40, 10)), ltxt("team_info_title", "Teams", 48, "#4a3426ff", bold=True))]),
    obj("Teams", rect((0, 1), (1, 1), (-40, 170), (0, -385)), [
        img("panel_dark" + W, typ=1, color="#ffffffcc", raycast=True),
        {"type": "Engine.UI.ScrollRect", "fields": {"content": teams_content, "viewport": "Teams/Viewport", "horizontal": True, "vertical": False,
                                                    "movementType": 2, "inertia": True}}], [
        obj("Viewport", fill((20, 10)), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
                {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 12, "padding": [8, 8, 0, 0], "childAlignment": 3,
                                                                      "childControlWidth": True, "childControlHeight": False,
                                                                      "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"horizontalFit": 2}}])])]),
    obj("TeamName", rect((0, 1), (1, 1), (-40, 80), (0, -515)), [txt("", 46, "#ffd95aff", 4, True)]),
    obj("Tabs", rect((0, 1), (1, 1), (-40, 90), (0, -610)), [], [tab(i, n, k, t) for i, (n, k, t) in enumerate(TABS)]),
    obj("Cards", rect((0, 0), (1, 1), (-40, -1040), (0, -160)), [], [
        rolodex,
        obj("Rarities", rect((0, 1), (1, 1), (-20, 70), (0, -630)), [], [rarity_badge(i, *r) for i, r in enumerate(RARITIES)], active=False),
        obj("Amounts", rect((0, 1), (1, 1), (-20, 60), (0, -705)), [], [rarity_amount(i, r[0]) for i, r in enumerate(RARITIES)], active=False),
        obj("Story", rect((0, 1), (1, 1), (-60, 120), (0, -810)), [txt("", 28, "#d8d0e8ff")])]),
    obj("Skills", rect((0, 0), (1, 1), (-40, -1040), (0, -160)), [], [
        obj("FullTeam", rect((0, 1), (1, 1), (0, 400), (0, -200)), [img("panel_dark" + W, typ=1, color="#ffffff66")], [
            obj("Caption", rect((0, 1), (1, 1), (-40, 50), (0, -35)), ltxt("team_info_full_team", "What the whole team earns", 30, "#d8d0e8ff", bold=True)),
            obj("Sentence", rect((0, 1), (1, 1), (-40, 50), (0, -80)), [txt("", 28, "#ffd95aff")])] + team_skill_widgets, active=False),
        obj("LevelsCaption", rect((0, 1), (1, 1), (-40, 50), (0, -430)), ltxt("team_info_levels", "Team skills by team-skill level", 30, "#d8d0e8ff", bold=True)),
        vertical_list("Levels", "Skills/Levels", rect((0, 0), (1, 1), (-20, -480), (0, -230))),
        obj("NoTeamSkills", rect((0, 1), (1, 1), (-60, 100), (0, -540)),
            ltxt("team_info_no_team_skills", "This team has no team skills.", 30, "#d8d0e8ff"), active=False)], active=False),
    obj("Buttons", rect((0, 0), (1, 0), (-40, 130), (0, 300)), [{"type": "Hexling.Unity.UI.VuSafeAreaOffset", "fields": {"edge": 2}}], [
        action("Close", rect((0.5, 0), (0.5, 0), (360, 130)), "ui_close", "Close", "Buttons/Close", size=32)]),
])
write(team)

# ---- the paragon screens' skin tabs and team proficiency entries ----
bar = obj("ParagonProficiencyBar", rect((0, 0.5), (0, 0.5), (60, 22)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 60, "preferredHeight": 22}},
    img("bar_back" + W, typ=1), {"type": "FillableImageWidget", "fields": {"fillImage": "Fill", "Border": "."}}], [
    obj("Fill", fill((6, 6)), [img(color="#ffffffff", typ=3, extra={"fillMethod": 0, "fillAmount": 0.0})])])
write(bar)

def skin_tab(name, active):
    return obj(name, rect((0.5, 1), (0.5, 1), (96, 96)), [
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 96, "preferredHeight": 96}},
        {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 1.0 if active else 0.0, "blocksRaycasts": not active}}] + ([] if active else [img(color="#00000001", raycast=True), button(".")]) + [
        {"type": "Zeph.ParagonSkinSelectEntry", "fields": dict({
            "skinIconImage": "Icon", "lockObject": "Lock", "frameImage": "Frame",
            "normalFrameSprite": "panel_dark" + W, "selectedFrameSprite": "button_primary" + W}, **({"canvasGroup": "."} if active else {"button": "."}))}], [
        obj("Frame", fill(), [img("panel_dark" + W, typ=1)]),
        obj("Icon", fill((14, 14)), [img(color="#ffffff00", extra={"preserveAspect": True})]),
        obj("Lock", rect((1, 0), (1, 0), (36, 36), (-18, 18)), [img(color="#000000aa")], [obj("Mark", fill(), [txt("x", 24, "#d8d0e8ff", bold=True)])])])
write(skin_tab("ParagonSkinTabActive", True))
write(skin_tab("ParagonSkinTabInactive", False))

ENTRY_H, EXPANDED_H = 96, 236
proficiency = obj("ParagonTeamProficiencyEntry", rect((0.5, 1), (0.5, 1), (900, ENTRY_H), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 900, "preferredHeight": ENTRY_H}},
    {"type": "Engine.UI.RectMask2D"},
    {"type": "Zeph.ParagonTeamProficiencyEntry", "fields": {
        "teamIconImage": "Header/Icon", "teamProficiencyProgressLabel": "Header/Progress", "teamProficiencyBonusLabel": "Header/Bonus",
        "rootLayoutElement": ".", "fullyExpandedTransform": "Expanded", "proficiencyBarContainer": "Header/Bars",
        "proficiencyBarPrefab": "UI/Collection/ParagonProficiencyBar", "gradient": "Gradient", "teamSkillsContainer": "Skills",
        "teamSkillPrefab": "UI/Cards/ui_team_skill_widget", "teamSkillsCanvasGroup": "Skills", "expandButton": "Header"}}], [
    obj("Expanded", rect((0, 1), (1, 1), (0, EXPANDED_H), (0, -EXPANDED_H / 2)), []),
    obj("Gradient", fill(), [img(color="#ffd95a22")], active=False),
    obj("Header", rect((0, 1), (1, 1), (0, ENTRY_H), (0, -ENTRY_H / 2)), [img("panel_dark" + W, typ=1, raycast=True), button("Header")], [
        obj("Icon", rect((0, 0.5), (0, 0.5), (76, 76), (50, 0)), [img(extra={"preserveAspect": True})]),
        obj("Bonus", rect((0, 1), (0.5, 1), (-100, 40), (0, -26)), [txt("", 24, "#ffd95aff", 3, True)]),
        obj("Progress", rect((0.5, 1), (1, 1), (-20, 40), (0, -26)), [txt("", 24, "#d8d0e8ff", 5)]),
        obj("Bars", rect((0, 0), (1, 0), (-120, 30), (40, 24)), [
            {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 6, "childAlignment": 3, "childControlWidth": False,
                                                                  "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}])]),
    obj("Skills", rect((0, 1), (1, 1), (-20, 140), (0, -ENTRY_H - 72)), [
        {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.0}},
        {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 12, "childAlignment": 4, "childControlWidth": False,
                                                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}])])
write(proficiency)
