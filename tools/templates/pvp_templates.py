# Writes the PvP templates (the versus screen with its league header, opponent tile and tabs)
# under data/Resources/UI/Versus. Run from the repository root: python3 tools/templates/pvp_templates.py
import json, os, copy
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt

CUR = '@Art/Icons/Currencies'
PVP = '@Art/UI/Versus'

def img(sprite=None, color=None, typ=None, raycast=False, extra=None):
    return kit.img(sprite, color, typ, raycast, extra)
def txt(text, size, color="#ffffffff", align=4, bold=False):
    return kit.txt(text, size, color, align, bold)
def button(target):
    return {"type": "Engine.UI.Button", "fields": {"targetGraphic": target}}
def safe_offset(edge):
    return {"type": "Hexling.Unity.UI.VuSafeAreaOffset", "fields": {"edge": edge}}
def label_button(name, r, key, text, sprite="button_primary" + W, size=34, path=None, active=True):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))], active=active)
def write(root):
    os.makedirs(R + 'UI/Versus', exist_ok=True)
    json.dump(root, open(R + 'UI/Versus/' + root["name"] + '.prefab.json', 'w'), indent=1)
# The shared reward widget nested at `path` (its references become paths from the screen's root).
def reward_widget(path, r, active=True):
    widget = kit.nest(json.load(open(R + 'UI/Rewards/RewardWidget.prefab.json')), path, r, active)
    widget["name"] = path.split("/")[-1]
    return widget
TABS = [("Versus", "versus_tab_opponents", "Opponents"), ("Season", "versus_tab_season", "Season")]
M = "Main/"

# ---- the opponent tile ----
def tile(prefix):
    p = prefix
    return obj("Opponent0", rect((0.5, 1), (0.5, 1), (940, 480), (0, -1000)), [
        img("panel_dark" + W, typ=1),
        {"type": "Zeph.VersusEntry", "fields": {
            "background": p + "Art", "avatar": p + "Avatar", "opponentNameLabel": p + "Name", "honorLabel": p + "Honor/Amount",
            "deckPower": p + "Power/Amount", "deckPowerObj": p + "Power", "rewardWidget": p + "Gold", "fightButton": p + "Fight",
            "buttonImage": p + "Fight", "loadingLabel": p + "Fight/Label", "objectsToTurnOnWhenInitialized": [p + "Art", p + "Fight"]}}], [
        obj("Art", rect((0, 0), (0.45, 1), (-20, -20), (10, 0)), [img("opponent_frame" + PVP, typ=1, extra={"preserveAspect": True})], active=False),
        obj("Avatar", rect((0.45, 1), (0.45, 1), (110, 110), (70, -75)), [img("avatar_frame" + PVP, extra={"preserveAspect": True})]),
        obj("Name", rect((0.45, 1), (1, 1), (-160, 70), (60, -75)), [txt("", 40, "#ffffffff", 3, True)]),
        obj("Power", rect((0.45, 1), (1, 1), (-40, 56), (0, -170)), [], [
            obj("Caption", rect((0, 0), (0.6, 1), (0, 0), (10, 0)), ltxt("versus_deck_power", "Deck power", 30, "#e8e0ffff", 3)),
            obj("Amount", rect((0.6, 0), (1, 1), (-10, 0)), [txt("", 34, "#ffd95aff", 5, True)])]),
        obj("Honor", rect((0.45, 1), (1, 1), (-40, 56), (0, -230)), [], [
            obj("Caption", rect((0, 0), (0.6, 1), (0, 0), (10, 0)), ltxt("versus_honor", "Honour", 30, "#e8e0ffff", 3)),
            obj("Amount", rect((0.6, 0), (1, 1), (-10, 0)), [txt("", 34, "#ffd95aff", 5, True)])]),
        obj("WinCaption", rect((0.45, 1), (0.8, 1), (-20, 56), (0, -300)), ltxt("versus_win_reward", "A win brings", 30, "#e8e0ffff", 3)),
        reward_widget(p + "Gold", rect((0.9, 1), (0.9, 1), (104, 124), (0, -310))),
        obj("Fight", rect((0.725, 0), (0.725, 0), (420, 110), (0, 80)), [img("button_primary" + W, typ=1, raycast=True), button(p + "Fight")],
            [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("versus_battle_button", "Fight!", 44, bold=True))], active=False),
    ])

# ---- the league header ----
def header():
    p = M + "League/"
    return obj("League", rect((0.5, 1), (0.5, 1), (940, 380), (0, -560)), [img("panel" + W, typ=1)], [
        obj("Hex", rect((0, 0.5), (0, 0.5), (220, 250), (140, 20)), [img("league_hex" + PVP, extra={"preserveAspect": True})], [
            obj("Border", rect((0, 0), (1, 1)), [img("league_hex_border" + PVP, extra={"preserveAspect": True})]),
            obj("Rank", rect((0, 0), (1, 1)), [txt("5", 96, "#ffffffff", 4, True)])]),
        obj("Title", rect((0, 1), (1, 1), (-300, 64), (120, -50)), [txt("", 40, "#8a3b12ff", 3, True)]),
        obj("Progress", rect((0, 1), (1, 1), (-300, 44), (120, -105)), [txt("", 28, "#4a3426ff", 3, True)]),
        obj("Slider", rect((0, 1), (1, 1), (-330, 30), (105, -150)), [{"type": "Engine.UI.Slider", "fields": {"fillRect": p + "Slider/Fill", "interactable": False}}], [
            obj("Back", rect((0, 0), (1, 1)), [img("bar_back" + W, typ=1)]),
            obj("Fill", rect((0, 0), (1, 1)), [img("bar_fill" + W, typ=1)])]),
        obj("NextHex", rect((1, 1), (1, 1), (80, 90), (-60, -115)), [img("league_hex" + PVP, extra={"preserveAspect": True})], [
            obj("Rank", rect((0, 0), (1, 1)), [txt("4", 40, "#ffffffff", 4, True)])]),
        obj("RankSmall", rect((0, 0), (0, 0), (1, 1), (-100, -100)), [txt("", 10)], active=False),
        obj("StreakCaption", rect((0, 0), (0, 0), (300, 44), (440, 215)), ltxt("versus_win_streak", "Win streak", 28, "#4a3426ff", 3)),
        obj("Flame", rect((0, 0), (0, 0), (44, 44), (590, 215)), [img("flame" + PVP, extra={"preserveAspect": True})], active=False),
        obj("Streak", rect((0, 0), (0, 0), (80, 44), (650, 215)), [txt("0", 32, "#8a3b12ff", 3, True)]),
        obj("StreakTimer", rect((0, 0), (0, 0), (200, 44), (800, 215)), [txt("", 26, "#4a3426ff", 5)]),
        obj("RewardsCaption", rect((0, 0), (0, 0), (300, 44), (440, 130)), ltxt("versus_per_battle", "Per battle", 28, "#4a3426ff", 3)),
        reward_widget(p + "PerBattle0", rect((0, 0), (0, 0), (104, 124), (620, 120)), active=False),
        reward_widget(p + "PerBattle1", rect((0, 0), (0, 0), (104, 124), (730, 120))),
        reward_widget(p + "Stage", rect((1, 0), (1, 0), (104, 124), (-70, 120))),
        obj("Season", rect((0, 0), (1, 0), (-40, 40), (0, 24)), [txt("", 26, "#4a3426ff", 4)]),
    ])

screen = obj("ui_versus_screen", rect((0, 0), (1, 1)), [
    {"type": "Zeph.VersusScreen", "fields": {
        "categories": [{"name": "Versus", "tabCanvasGroup": "Tabs/Versus/Highlight", "button": "Tabs/Versus", "activeGameObjects": [M + "Opponent0", M + "Refresh"]},
                       {"name": "Season", "tabCanvasGroup": "Tabs/Season/Highlight", "button": "Tabs/Season", "activeGameObjects": [M + "SeasonView"]}],
        "preLoadedVersusEntries": [M + "Opponent0"],
        "connectionStatusLabel": "Status", "mainContainer": "Main",
        "tickerRoot": "Ticker", "tickerLabel": "Ticker/Label", "tickerButton": "Ticker",
        "leagueTitleLabel": M + "League/Title", "currentRankLabel": M + "League/Hex/Rank", "currentRankLabelSmall": M + "League/RankSmall",
        "nextRankLevel": M + "League/NextHex/Rank", "nextRankHexObj": M + "League/NextHex",
        "leagueHexesToRecolor": [M + "League/Hex"], "nextLeagueHexesToRecolor": M + "League/NextHex", "leagueBorderToRecolor": M + "League/Hex/Border",
        "progressText": M + "League/Progress", "versusProgressWinLabel": M + "SeasonView/Progress", "eosSliderProgress": M + "League/Slider",
        "perBattleRewards": [M + "League/PerBattle0", M + "League/PerBattle1"], "stageReward": M + "League/Stage",
        "winStreak": M + "League/Streak", "winStreakTimer": M + "League/StreakTimer", "flameObj": [M + "League/Flame"],
        "refreshButton": M + "Refresh", "refreshCost": M + "Refresh/Cost", "refreshImage": M + "Refresh/Coin",
        "chestObj": M + "SeasonView/Icons", "eosHeaderChestIcon": M + "SeasonView/Icons/Chest", "eosTrophyIcon": M + "SeasonView/Icons/Trophy",
        "timeOfRankLeft": M + "League/Season", "versusTimeLeft": M + "SeasonView/Timer", "eosFooterTimerLabel": M + "SeasonView/Footer",
        "registerBackAction": True, "backAction": 1}}], [
    obj("Tabs", rect((0.5, 1), (0.5, 1), (1000, 96), (0, -300)), [safe_offset(1)], [
        obj(name, rect((0.5, 0.5), (0.5, 0.5), (480, 92), (-250 + 500 * i, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name)], [
            obj("Highlight", rect((0, 0), (1, 1)), [img("button_primary" + W, typ=1), {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 1.0 if i == 0 else 0.0, "blocksRaycasts": False}}]),
            obj("Label", rect((0, 0), (1, 1), (-12, -8)), ltxt(key, text, 32, bold=True))]) for i, (name, key, text) in enumerate(TABS)]),
    obj("Status", rect((0.5, 0.5), (0.5, 0.5), (900, 300)), [txt("", 40, "#ffffffff", 4, True)], active=False),
    obj("Main", rect((0, 0), (1, 1)), [safe_offset(1)], [
        header(),
        tile(M + "Opponent0/"),
        obj("Refresh", rect((0.5, 1), (0.5, 1), (460, 90), (0, -1300)), [img("button_secondary" + W, typ=1, raycast=True), button(M + "Refresh")], [
            obj("Caption", rect((0, 0), (0.6, 1), (-10, 0), (10, 0)), ltxt("versus_refresh", "New opponent", 28, bold=True)),
            obj("Coin", rect((0.6, 0.5), (0.6, 0.5), (48, 48), (30, 0)), [img("coin" + CUR, extra={"preserveAspect": True})]),
            obj("Cost", rect((0.7, 0), (1, 1), (-10, 0), (0, 0)), [txt("", 30, "#ffffffff", 3, True)])]),
        obj("SeasonView", rect((0.5, 1), (0.5, 1), (940, 480), (0, -1000)), [img("panel_dark" + W, typ=1)], [
            obj("Heading", rect((0, 1), (1, 1), (-40, 70), (0, -60)), ltxt("versus_season_heading", "This season", 40, "#ffd95aff", bold=True)),
            obj("Progress", rect((0, 1), (1, 1), (-40, 60), (0, -140)), [txt("", 32, "#ffffffff", 4, True)]),
            obj("Timer", rect((0, 1), (1, 1), (-40, 60), (0, -210)), [txt("", 30, "#e8e0ffff", 4)]),
            obj("Icons", rect((0.5, 0.5), (0.5, 0.5), (600, 170), (0, -50)), [], [
                obj("Chest", rect((0.5, 0.5), (0.5, 0.5), (160, 160), (-110, 0)), [img(extra={"preserveAspect": True})]),
                obj("Trophy", rect((0.5, 0.5), (0.5, 0.5), (160, 160), (110, 0)), [img(extra={"preserveAspect": True})])], active=False),
            obj("Footer", rect((0, 0), (1, 0), (-40, 50), (0, 40)), [txt("", 26, "#e8e0ffff", 4)])], active=False),
    ]),
    obj("Ticker", rect((0, 1), (1, 1), (0, 64), (0, -366)), [img(color="#2a1a40e0", raycast=True), button("Ticker"), safe_offset(1)], [
        obj("Label", rect((0, 0), (1, 1), (-30, 0)), [txt("", 28, "#ffe9b0ff", 4, True)])], active=False),
])
write(screen)
