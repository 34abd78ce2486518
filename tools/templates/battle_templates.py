# Writes the battle's templates: the battle scene "Scenes/Duel" (field, HUD, controller) and
# the battle's screens under data/Resources/UI/Battle. Run from the repository root:
#   python3 tools/templates/battle_templates.py
import json, os
from template_kit import R, W, rect, obj, img, txt, ltxt

B = '@Art/Battle/Battle'
GOLD = "#ffd95aff"
DARK = "#2a1f36ff"

def save(tree, path):
    os.makedirs(os.path.dirname(R + path), exist_ok=True)
    json.dump(tree, open(R + path + '.prefab.json', 'w'), indent=1)

def button(target=None):
    f = {"targetGraphic": target} if target else {}
    return {"type": "Engine.UI.Button", "fields": f}

def group(alpha=1.0, blocks=True):
    return {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": alpha, "blocksRaycasts": blocks}}

# A round HUD button with an icon-less label.
# A label its controller writes (the speed, the auto-play state) has no translation of its own.
# The consolation gold line names its amount and why; it wraps onto a second line and shrinks
# until the whole sentence fits beside its coin.
pity_label = txt("", 44, "#4a3426ff", 3, True)
pity_label["fields"].update({"resizeTextForBestFit": True, "resizeTextMinSize": 24, "resizeTextMaxSize": 44})

def hud_button(name, r, key, text, sprite="button_secondary" + W, label_name="Label", size=30, written=False):
    label = [txt(text, size, bold=True)] if written else ltxt(key, text, size, bold=True)
    return obj(name, r, [img(sprite, typ=1), button()], [obj(label_name, rect((0, 0), (1, 1), (-12, -8)), label)])

# ---- the battle scene ----
def side_panel(side):
    top = side == "Away"
    y = (0, 1) if top else (0, 0)
    return obj(side + "Panel", rect((0, y[1]), (1, y[1]), (0, 200), (0, -100 if top else 100)), [img("panel_dark" + W, typ=1, color="#ffffffcc", raycast=False)], [
        obj(side + "TurnOn", rect((0, 0), (1, 1), (-8, -8)), [img("turn_glow" + B, typ=1, raycast=False)], active=False),
        obj(side + "TurnOff", rect((0, 0), (1, 1)), [], active=True),
    ])

field = obj("Field", rect((0, 0.5), (1, 0.5), (0, 900), (0, 20)), [
    {"type": "CardFieldUI", "fields": {"fieldCardContainer": "Field/FieldScroll/FieldCards", "fieldScrollRect": "Field/FieldScroll"}}], [
    obj("NoMansLand", rect((0, 0.5), (1, 0.5), (0, 120)), [img("no_mans_land" + B, typ=1, raycast=False)]),
    obj("Lanes", rect((0, 0), (1, 1)), [], [
        obj("AwayLane%d" % i, rect((0, 0.5), (0, 0.5), (230, 300), (150 + 260 * i, 240)), [img("lane_slot" + B, typ=1, color="#ffffff66", raycast=False)])
        for i in range(4)] + [
        obj("HomeLane%d" % i, rect((0, 0.5), (0, 0.5), (230, 300), (150 + 260 * i, -240)), [img("lane_slot" + B, typ=1, color="#ffffff66", raycast=False)])
        for i in range(4)]),
    obj("TouchArea", rect((0, 0), (1, 1)), [img(color="#00000000"), {"type": "Zeph.BattlefieldTouchArea", "fields": {"combatUI": "HUD"}}]),
    # The field's cards: the container's left middle is lane 0's lower-left x and the centre
    # line; it widens (and scrolls inside the viewport) past four lanes.
    obj("FieldScroll", rect((0, 0), (1, 1), pivot=(0, 0.5)), [], [
        obj("FieldCards", rect((0, 0.5), (1, 0.5), (0, 900), (41.5, 0), pivot=(0, 0.5)), [])]),
])

buttons = obj("Buttons", rect((1, 0.5), (1, 0.5), (170, 760), (-95, 40)), [], [
    hud_button("PauseButton", rect((0.5, 1), (0.5, 1), (150, 110), (0, -60)), "combat_pause", "Pause"),
    hud_button("SpeedButton", rect((0.5, 1), (0.5, 1), (150, 110), (0, -190)), "combat_speed_slow", "x1", label_name="SpeedLabel", written=True),
    hud_button("AutoPlayButton", rect((0.5, 1), (0.5, 1), (150, 110), (0, -320)), "combat_auto", "Auto", label_name="AutoLabel"),
    hud_button("SkipButton", rect((0.5, 1), (0.5, 1), (150, 110), (0, -450)), "combat_skip", "Skip", sprite="button_primary" + W),
    hud_button("ForfeitButton", rect((0.5, 1), (0.5, 1), (150, 110), (0, -580)), "combat_forfeit", "Give up", sprite="button_disabled" + W, size=26),
    obj("MuteObject", rect((0.5, 0), (0.5, 0), (110, 110), (0, 60)), [], [
        obj("MuteToggle", rect((0, 0), (1, 1)), [img("button_secondary" + W, typ=1), {"type": "Engine.UI.Toggle", "fields": {"isOn": True}}], [
            obj("On", rect((0, 0), (1, 1), (-20, -20)), [img("sound_on" + B, raycast=False, extra={"preserveAspect": True})]),
            obj("Off", rect((0, 0), (1, 1), (-20, -20)), [img("sound_off" + B, raycast=False, extra={"preserveAspect": True})], active=False),
        ])]),
])

team_count = obj("TeamCount", rect((0, 0), (0, 0), (120, 160), (80, 560)), [img("panel" + W, typ=1), button(),
    {"type": "TeamSkillLevelContainer", "fields": {"teamSkillLevelPrefab": "UI/Battle/ui_team_skill_level_entry",
        "teamSkillLevelContainer": "HUD/TeamCount/Rows", "expandedLayoutElement": "HUD/TeamCount/Rows", "collapsedLayoutElement": "HUD/TeamCount",
        "expandedCanvasGroup": "HUD/TeamCount/Rows", "collapsedCanvasGroup": "HUD/TeamCount/Title", "maxTeamSkillLevelEntries": 5,
        "titleLabel": "HUD/TeamCount/Title", "toggleButton": "HUD/TeamCount"}},
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 120}}], [
    obj("Title", rect((0, 1), (1, 1), (0, 40), (0, -24)), [txt("Teams", 22, "#4a3426ff", bold=True), group()]),
    obj("Rows", rect((0, 0), (1, 1), (-8, -48), (0, -20)), [{"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 4}},
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 360}}, group(1.0)]),
])

hud = obj("HUD", rect((0, 0), (1, 1)), [
    {"type": "CombatUI", "fields": {
        "background": "Background", "foregroundRoot": "HUD/Foreground", "roundLabel": "HUD/Round/Label",
        "forfeitButton": "HUD/Buttons/ForfeitButton", "completeGameButton": "HUD/Buttons/SkipButton", "pauseGameButton": "HUD/Buttons/PauseButton",
        "autoPlayButton": "HUD/Buttons/AutoPlayButton", "speedButton": "HUD/Buttons/SpeedButton", "muteObject": "HUD/Buttons/MuteObject",
        "muteToggle": "HUD/Buttons/MuteObject/MuteToggle", "muteOnRoot": "HUD/Buttons/MuteObject/MuteToggle/On", "muteOffRoot": "HUD/Buttons/MuteObject/MuteToggle/Off",
        "cardShowcaseContainer": "HUD/ShowcaseContainer", "bgShakeRect": "Background", "enemyProfileShakeRect": "HUD/AwayPanel",
        "playerProfileShakeRect": "HUD/HomePanel", "forfeitProfileShakeRect": "HUD/Buttons/ForfeitButton", "speedProfileShakeRect": "HUD/Buttons/SpeedButton",
        "autoProfileShakeRect": "HUD/Buttons/AutoPlayButton", "skipProfileShakeRect": "HUD/Buttons/SkipButton",
        "eventRibbon": "HUD/EventRibbon", "eventHex": "HUD/EventHex", "eventLowerIcon": "HUD/EventLowerIcon", "eventRibbonIcon": "HUD/EventRibbon/Icon",
        "eventHexIcon": "HUD/EventHex", "eventLowerIconImage": "HUD/EventLowerIcon", "eventRibbonLabel": "HUD/EventRibbon/Label",
        "homeTurnOnIndicator": "HUD/HomePanel/HomeTurnOn", "homeTurnOffIndicator": "HUD/HomePanel/HomeTurnOff", "homeHandCardContainer": "HUD/HomeHand",
        "homeHandCanvasGroup": "HUD/HomeHand", "homeTeamSkillLevelContainer": "HUD/TeamCount",
        "homeParagon": "Profiles/PlayerProfile/ParagonSlot/Paragon", "awayParagon": "Profiles/EnemyProfile/ParagonSlot/Paragon",
        "awayTurnOnIndicator": "HUD/AwayPanel/AwayTurnOn", "awayTurnOffIndicator": "HUD/AwayPanel/AwayTurnOff"}}], [
    side_panel("Away"), side_panel("Home"),
    obj("Round", rect((0.5, 0.5), (0.5, 0.5), (300, 70), (0, 20)), [img("panel_dark" + W, typ=1, raycast=False)], [
        obj("Label", rect((0, 0), (1, 1)), [txt("Round 1", 36, GOLD, bold=True)])]),
    buttons, team_count,
    # The fan of the player's hand: the kit's holders place the cards on its arc.
    obj("HomeHand", dict(rect((0.5, 0), (0.5, 0), (1000, 280), (120, 140)), localScale=[0.5, 0.5, 1]), [group(1.0, False)]),
    obj("ShowcaseContainer", rect((0.5, 0.5), (0.5, 0.5), (300, 420), (0, 0)), []),
    obj("EventRibbon", rect((0.5, 1), (0.5, 1), (520, 70), (0, -240)), [img("panel" + W, typ=1, raycast=False)], [
        obj("Icon", rect((0, 0.5), (0, 0.5), (56, 56), (40, 0)), [img(raycast=False, extra={"preserveAspect": True})]),
        obj("Label", rect((0, 0), (1, 1), (-90, 0), (40, 0)), [txt("", 28, "#4a3426ff", bold=True)])], active=False),
    obj("EventHex", rect((0, 1), (0, 1), (80, 80), (60, -240)), [img(raycast=False, extra={"preserveAspect": True})], active=False),
    obj("EventLowerIcon", rect((1, 0), (1, 0), (80, 80), (-60, 250)), [img(raycast=False, extra={"preserveAspect": True})], active=False),
    obj("Foreground", rect((0, 0), (1, 1)), []),
])

# The card kit's paragon widget taken into a slot: its references (paths from its own root)
# become paths from the scene's root through the slot.
def paragon_in(slot_path):
    widget = json.load(open(R + 'UI/Cards/ui_paragon_widget.prefab.json'))
    names = {c["name"] for c in widget.get("children", [])}
    def walk(node):
        for comp in node.get("components", []):
            for key, value in comp.get("fields", {}).items():
                if isinstance(value, str) and value.split("/")[0] in names:
                    comp["fields"][key] = slot_path + "/Paragon/" + value
        for child in node.get("children", []):
            walk(child)
    walk(widget)
    widget["name"] = "Paragon"
    widget["rectTransform"] = dict(rect((0.5, 0.5), (0.5, 0.5), (300, 380)), localScale=[0.6, 0.6, 1])
    return widget

# Each profile frame holds the side's paragon widget in its slot.
profiles = obj("Profiles", rect((0, 0), (1, 1), (0, 0), (-1080, 0)), [], [
    obj("EnemyProfile", rect((0, 1), (0, 1), (400, 250), (220, -135)), [img("profile_frame" + B, typ=1, raycast=False)], [
        obj("ParagonSlot", rect((0, 0.5), (0, 0.5), (180, 228), (105, 0)), [], [paragon_in("Profiles/EnemyProfile/ParagonSlot")])]),
    obj("PlayerProfile", rect((0, 0), (0, 0), (400, 250), (220, 135)), [img("profile_frame" + B, typ=1, raycast=False)], [
        obj("ParagonSlot", rect((0, 0.5), (0, 0.5), (180, 228), (105, 0)), [], [paragon_in("Profiles/PlayerProfile/ParagonSlot")])]),
])

intro = obj("Intro", rect((0.5, 0.5), (0.5, 0.5), (700, 200), (0, 20)), [img("panel_dark" + W, typ=1, raycast=False), group(1.0, False)], [
    obj("Label", rect((0, 0), (1, 1)), ltxt("combat_battle_start", "Battle!", 90, GOLD, bold=True))])

duel = obj("Duel", rect((0, 0), (1, 1)), [
    {"type": "Engine.UI.Canvas", "fields": {"sortingOrder": -10}},
    {"type": "Engine.UI.CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
    {"type": "Zeph.MainCombatBehaviour", "fields": {
        "combatUI": "HUD", "profilesContainer": "Profiles", "autoIndicatorLabel": "HUD/Buttons/AutoPlayButton/AutoLabel",
        "speedIndicatorLabel": "HUD/Buttons/SpeedButton/SpeedLabel", "bottomBarCanvasGroup": "Intro",
        "speedButton": "HUD/Buttons/SpeedButton", "autoPlayButton": "HUD/Buttons/AutoPlayButton", "pauseGameButton": "HUD/Buttons/PauseButton",
        "completeGameButton": "HUD/Buttons/SkipButton"}}], [
    obj("Background", rect((0, 0), (1, 1)), [img("Art/Backgrounds/bg_battle", raycast=False)]),
    field, hud, profiles, intro,
    # The card kit's pools: the field's and the hand's card widgets, the floating numbers of cards
    # in battle; a dragged hand card is drawn above everything else. The card widgets a battle
    # shows at once (a full hand and both rows) are made while the battle sets up, one a frame;
    # a card leaving the hand or the field gives its widget back for the next one.
    obj("CardPool", rect((0, 0), (0, 0)), [{"type": "CardPool", "fields": {"prefab": "UI/Battle/ui_battle_card_widget", "preloadPoolCount": 12}}], active=True),
    obj("NumberPool", rect((0, 0), (0, 0)), [{"type": "NumberPool", "fields": {"prefab": "UI/Cards/ui_card_number"}}]),
    obj("DraggingCardRoot", rect((0, 0), (1, 1)), []),
    obj("Showcase", rect((0, 0), (1, 1)), [{"type": "Engine.UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": 20}},
        {"type": "Pemble.Unity.UI.VuGhostContainer", "fields": {"uninteractableContainer": "Showcase/Uninteractable", "interactableContainer": "Showcase/Interactable"}}], [
        obj("Uninteractable", rect((0, 0), (1, 1)), [group(1.0, False)]),
        obj("Interactable", rect((0, 0), (1, 1)), []),
    ]),
])
save(duel, 'Scenes/Duel')

# ---- the battle's card widget: the card kit's, its shield driven by the shield animator ----
def battle_card():
    card = json.load(open(R + 'UI/Cards/ui_card_widget.prefab.json'))
    def walk(node):
        if node["name"] == "Shield":
            node.setdefault("components", []).append({"type": "Zeph.CardShieldAnimator", "fields": {}})
            return True
        return any(walk(child) for child in node.get("children", []))
    assert walk(card), "the card widget has a shield"
    card["name"] = "ui_battle_card_widget"
    return card
save(battle_card(), 'UI/Battle/ui_battle_card_widget')

# ---- one row of the team-count panel ----
save(obj("ui_team_skill_level_entry", rect((0, 1), (1, 1), (0, 56)), [img("panel" + W, typ=1), button(),
    {"type": "Zeph.TeamSkillLevelEntry", "fields": {"teamSkillIcon": "Icon", "teamSkillLevelLabel": "Level", "button": "."}},
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 56}}], [
    obj("Icon", rect((0, 0.5), (0, 0.5), (48, 48), (32, 0)), [img(raycast=False, extra={"preserveAspect": True})]),
    obj("Level", rect((0, 0), (1, 1), (-64, 0), (32, 0)), [txt("0", 30, "#4a3426ff", bold=True)]),
]), 'UI/Battle/ui_team_skill_level_entry')

# ---- the deck loading screen ----
save(obj("ui_duel_loading_screen", rect((0, 0), (1, 1)), [img("Art/Backgrounds/bg_battle"), group(),
    {"type": "DeckLoadingScreen", "fields": {"loadingLabel": "Label", "homeTeamContainer": "HomeFan", "awayTeamContainer": "AwayFan"}}], [
    obj("AwayFan", rect((0.5, 1), (0.5, 1), (900, 400), (0, -420)), []),
    obj("Versus", rect((0.5, 0.5), (0.5, 0.5), (300, 200), (0, 80)), [txt("VS", 140, GOLD, bold=True)]),
    obj("HomeFan", rect((0.5, 0), (0.5, 0), (900, 400), (0, 520)), []),
    obj("Label", rect((0, 0), (1, 0), (0, 100), (0, 220)), ltxt("combat_loading", "Loading battle...", 54, bold=True)),
]), 'UI/Battle/ui_duel_loading_screen')

# ---- the skill tip: a tap anywhere (or the back key) turns the page ----
save(obj("ui_skill_tip_popup", rect((0, 0), (1, 1)), [group(0.0, True),
    {"type": "Zeph.SkillTipPopup", "fields": {"registerBackAction": True, "backActionButton": "TapArea", "skillDescriptionLabel": "Window/Label"}}], [
    obj("TapArea", rect((0, 0), (1, 1)), [img(color="#00000000"), button()]),
    obj("Window", rect((0.5, 0), (0.5, 0), (940, 360), (0, 420)), [img("panel" + W, typ=1, raycast=False)], [
        obj("Title", rect((0, 1), (1, 1), (-60, 60), (0, -50)), ltxt("skill_tip_title", "New skill!", 44, "#4a3426ff", bold=True)),
        obj("Label", rect((0, 0), (1, 1), (-80, -150), (0, 0)), [txt("", 34, "#4a3426ff")]),
        obj("Hint", rect((0, 0), (1, 0), (-60, 44), (0, 40)), ltxt("skill_tip_continue", "Tap to continue", 28, "#7a6456ff")),
    ]),
]), 'UI/Battle/ui_skill_tip_popup')

# ---- one reward of a won battle (the win/lose screen places one per reward) ----
R_UI = '@Art/Rewards/RewardUI'
save(obj("ui_win_reward_entry", rect((0.5, 0.5), (0.5, 0.5), (140, 160)), [group(1.0, False),
    {"type": "RewardWidget", "fields": {"rewardImage": "Icon", "rewardLabel": "Name", "quantityLabel": "Quantity",
        "boxPlaceholder": "box_placeholder" + R_UI, "shardPlaceholder": "shard_placeholder" + R_UI, "fragmentPlaceholder": "fragment_placeholder" + R_UI}},
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 140, "preferredHeight": 160}}], [
    obj("Icon", rect((0.5, 1), (0.5, 1), (110, 110), (0, -58)), [img("box_placeholder" + R_UI, raycast=False, extra={"preserveAspect": True})]),
    obj("Name", rect((0, 0), (1, 0), (0, 30), (0, 34)), [txt("", 22, "#4a3426ff")], active=False),
    obj("Quantity", rect((0, 0), (1, 0), (0, 36), (0, 14)), [txt("", 30, "#4a3426ff", bold=True)], active=False),
]), 'UI/Battle/ui_win_reward_entry')

# ---- the win/lose screen ----
save(obj("ui_win_lose_screen", rect((0, 0), (1, 1)), [img(color="#000000a8"),
    {"type": "Zeph.WinLoseScreen", "fields": {
        "winBanner": "Window/WinBanner", "starBurst": "Window/StarBurst", "loseBanner": "Window/LoseBanner", "brokenStreakObj": "Window/BrokenStreak",
        "rewardLabel": "Window/RewardLabel", "replayIcon": "Window/ReplayButton/Icon", "pityObject": "Window/Pity",
        "winParagon": "Window/WinBanner/Paragon", "loseParagon": "Window/LoseBanner/Paragon", "replayButton": "Window/ReplayButton",
        "continueButton": "Window/ContinueButton", "replayText": "Window/ReplayButton/Label", "replayCost": "Window/ReplayButton/Cost",
        "pityGoldLabel": "Window/Pity/Label", "rewardContent": "Window/Rewards", "winRewardEntry": "UI/Battle/ui_win_reward_entry"}}], [
    obj("Window", rect((0.5, 0.5), (0.5, 0.5), (940, 1240), (0, 40)), [img("panel" + W, typ=1, raycast=False)], [
        obj("StarBurst", rect((0.5, 1), (0.5, 1), (600, 600), (0, -300)), [img("star_burst" + B, raycast=False, extra={"preserveAspect": True})]),
        # Each banner carries its portrait above it, so only the shown state's portrait is drawn.
        obj("WinBanner", rect((0.5, 1), (0.5, 1), (760, 170), (0, -600)), [img("banner_win" + B, typ=1, raycast=False)], [
            obj("Label", rect((0, 0), (1, 1)), ltxt("combat_victory", "Victory!", 90, GOLD, bold=True)),
            obj("Paragon", rect((0.5, 1), (0.5, 1), (380, 380), (0, 195)), [img(raycast=False, extra={"preserveAspect": True})])]),
        obj("LoseBanner", rect((0.5, 1), (0.5, 1), (760, 170), (0, -600)), [img("banner_lose" + B, typ=1, raycast=False)], [
            obj("Label", rect((0, 0), (1, 1)), ltxt("combat_defeat", "Defeat", 90, "#e6e0f0ff", bold=True)),
            obj("Paragon", rect((0.5, 1), (0.5, 1), (380, 380), (0, 195)), [img(raycast=False, extra={"preserveAspect": True})])]),
        obj("BrokenStreak", rect((0.5, 1), (0.5, 1), (760, 60), (0, -730)), ltxt("combat_broken_streak", "Your win streak is over", 34, "#c0392bff", bold=True)),
        obj("RewardLabel", rect((0.5, 1), (0.5, 1), (760, 60), (0, -780)), ltxt("combat_rewards", "Rewards", 40, "#4a3426ff", bold=True)),
        obj("Rewards", rect((0.5, 1), (0.5, 1), (760, 160), (0, -900)), [{"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 16, "childAlignment": 4}}]),
        obj("Pity", rect((0.5, 1), (0.5, 1), (760, 90), (0, -820)), [], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (80, 80), (260, 0)), [img("coin@Art/Icons/Currencies", raycast=False)]),
            obj("Label", rect((0, 0), (1, 1), (-340, 0), (120, 0)), [pity_label])], active=False),
        obj("ReplayButton", rect((0.5, 0), (0.5, 0), (400, 130), (-220, 110)), [img("button_secondary" + W, typ=1), button()], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (60, 60), (50, 0)), [img("energy@Art/Icons/Currencies", raycast=False)]),
            obj("Label", rect((0, 0), (1, 1), (-110, 0), (30, 10)), ltxt("combat_replay", "Try again", 40, bold=True)),
            obj("Cost", rect((0, 0), (1, 0), (-110, 40), (30, 26)), [txt("1", 28, bold=True)])], active=False),
        obj("ContinueButton", rect((0.5, 0), (0.5, 0), (400, 130), (220, 110)), [img("button_primary" + W, typ=1), button()], [
            obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("combat_continue", "Continue", 44, bold=True))]),
    ]),
]), 'UI/Battle/ui_win_lose_screen')

# ---- the card hint: a finger that drags the suggested hand card up; it never takes a tap ----
save(obj("ui_combat_card_hint_overlay", rect((0, 0), (1, 1)), [
    {"type": "Zeph.CombatCardHintOverlay", "fields": {"fingerImage": "Finger/Image", "lerpTransform": "Finger",
        "fingerSpritePressed": "finger_down" + B, "fingerSpriteReleased": "finger_up" + B}}], [
    obj("Finger", rect((0.5, 0.5), (0.5, 0.5), (0, 0)), [], [
        obj("Image", rect((0.5, 1), (0.5, 1), (120, 120), (20, -50)), [img("finger_up" + B, raycast=False, extra={"preserveAspect": True})])],
        active=False),
]), 'UI/Battle/ui_combat_card_hint_overlay')

# ---- one skill of the team-skill popup: its icon in a hexagon, its intensity, the all-targets mark ----
save(obj("ui_team_skill_list_entry", rect((0.5, 0.5), (0.5, 0.5), (130, 190)), [
    {"type": "TeamSkillListEntry", "fields": {"skillIcon": "Icon", "hexBorder": "Hex", "allBorder": "AllHex", "skillLabel": "Label",
        "allLabel": "All", "skillIntensityThreshold": [3, 6, 9]}},
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 130, "preferredHeight": 190}}], [
    obj("All", rect((0.5, 1), (0.5, 1), (130, 36), (0, -16)), ltxt("team_skill_all", "All", 26, GOLD, bold=True), active=False),
    obj("Hex", rect((0.5, 1), (0.5, 1), (120, 120), (0, -90)), [img("skill_hex" + B, raycast=False)]),
    obj("AllHex", rect((0.5, 1), (0.5, 1), (120, 120), (0, -90)), [img("skill_hex_all" + B, raycast=False)], active=False),
    obj("Icon", rect((0.5, 1), (0.5, 1), (76, 76), (0, -90)), [img(raycast=False, extra={"preserveAspect": True})]),
    obj("Label", rect((0, 0), (1, 0), (0, 40), (0, 20)), [txt("", 34, "#ffffffff", bold=True)]),
]), 'UI/Battle/ui_team_skill_list_entry')

# ---- the team-skill popup: the team's cards fall into a row over speed lines, the skills below ----
TEAM_SLOTS = 6
def team_card_slot(i):
    return obj("Card%d" % i, rect((0.5, 0.5), (0.5, 0.5), (170, 220)), [
        {"type": "Engine.UI.RawImage", "fields": {"raycastTarget": False}},
        {"type": "TeamSkillCardEntry", "fields": {"notLastWidth": 1.0, "lastWidth": 1.0, "cardImage": "Band/Cards/Card%d" % i}},
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 170, "preferredHeight": 220}}], active=False)
save(obj("ui_team_skill_popup", rect((0, 0), (1, 1)), [
    {"type": "TeamSkillPopup", "fields": {
        "cardEntries": ["Band/Cards/Card%d" % i for i in range(TEAM_SLOTS)], "cardContainer": "Band/Cards",
        "cardContainerHeights": [240, 240, 240, 240, 240, 240], "skillListRoot": "Band/Skills", "skillListContainer": "Band/Skills",
        "skillListPrefab": "UI/Battle/ui_team_skill_list_entry", "teamIcon": "Band/Title/Icon", "teamSkillTitle": "Band/Title/Label",
        "paragonImage": "Band/Paragon", "playerTeamBG": "Art/Battle/speed_lines_home", "awayTeamBG": "Art/Battle/speed_lines_away",
        "animeLines": "Band", "UVSpeed": 0.6}}], [
    obj("Band", rect((0, 0.5), (1, 0.5), (0, 760), (0, 60)), [{"type": "Engine.UI.RawImage", "fields": {"raycastTarget": False}}], [
        obj("Title", rect((0, 1), (1, 1), (0, 120), (0, -80)), [], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (100, 100), (110, 0)), [img(raycast=False, extra={"preserveAspect": True})]),
            obj("Label", rect((0, 0), (1, 1), (-260, 0), (40, 0)), [txt("", 60, GOLD, bold=True)]),
        ]),
        obj("Cards", rect((0.5, 0.5), (0.5, 0.5), (1040, 240), (0, 40)),
            [{"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 12, "childAlignment": 4, "childForceExpandWidth": False,
                "childForceExpandHeight": False}}],
            [team_card_slot(i) for i in range(TEAM_SLOTS)]),
        obj("Skills", rect((0.5, 0), (0.5, 0), (900, 190), (0, 115)),
            [{"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 16, "childAlignment": 4, "childForceExpandWidth": False,
                "childForceExpandHeight": False}}]),
        obj("Paragon", rect((1, 0), (1, 0), (300, 300), (-150, 150)), [img(raycast=False, extra={"preserveAspect": True})], active=False),
    ]),
]), 'UI/Battle/ui_team_skill_popup')

# ---- the developer viewers' scenes (development builds; the debug panel's "Card Viewers") ----
# The menu's screens stay on the UI root; the viewers are drawn above them.
def viewer_scene(name, comps, children):
    return obj(name, rect((0, 0), (1, 1)), [
        {"type": "Engine.UI.Canvas", "fields": {"sortingOrder": 100}},
        {"type": "Engine.UI.CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
    ] + comps, [obj("Background", rect((0, 0), (1, 1)), [img("Art/Backgrounds/bg_battle", raycast=False)])] + children)

save(viewer_scene("CardAnimViewer", [
    {"type": "Zeph.CardAnimViewer", "fields": {"cardPrefab": "UI/Battle/ui_battle_card_widget", "cardRoot": "CardRoot"}}], [
    obj("CardRoot", rect((0.5, 0.5), (0.5, 0.5), (300, 380), (-160, 0))),
]), 'Scenes/CardAnimViewer')

# Three masks of the card art: the field card's portrait window, a square and a wide one.
save(viewer_scene("CardImageMaskPreviewer", [
    {"type": "CardImageMaskPreviewer", "fields": {"maskSprites": ["Masks/Portrait/Art", "Masks/Square/Art", "Masks/Wide/Art"],
        "cardLabel": "Label"}}], [
    obj("Masks", rect((0.5, 0.5), (0.5, 0.5), (1000, 700), (0, 100)), [], [
        obj(name, rect((0.5, 0.5), (0.5, 0.5), size, pos), [img("panel_dark" + W, typ=1, raycast=False), {"type": "Engine.UI.Mask", "fields": {}}], [
            obj("Art", rect((0.5, 0.5), (0.5, 0.5), (440, 440)), [img(raycast=False, extra={"preserveAspect": True})])])
        for name, size, pos in (("Portrait", (260, 340), (-340, 0)), ("Square", (300, 300), (0, 0)), ("Wide", (300, 220), (340, 0)))]),
    obj("Label", rect((0, 0), (1, 0), (0, 80), (0, 300)), [txt("", 50, GOLD, bold=True)]),
]), 'Scenes/CardImageMaskPreviewer')
