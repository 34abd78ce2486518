# Writes the PvP templates (the versus screen with its league header, opponent tile and tabs)
# under data/Resources/UI/Versus. Run from the repository root: python3 tools/templates/pvp_templates.py
import json, os, copy
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, inert_img as img, txt, button, safe_offset

CUR = '@Art/Icons/Currencies'
PVP = '@Art/UI/Versus'

def label_button(name, r, key, text, sprite="button_primary" + W, size=34, path=None, active=True):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))], active=active)
write = kit.writer('Versus')
# The shared reward widget nested at `path` (its references become paths from the screen's root).
def reward_widget(path, r, active=True):
    widget = kit.nest(json.load(open(R + 'UI/Rewards/RewardWidget.prefab.json')), path, r, active)
    widget["name"] = path.split("/")[-1]
    return widget
# ---- a leaderboard row, a tier header, the leaderboard popup ----
def row_node(name, r, prefix="", height=70):
    p = prefix
    return obj(name, r, [
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": height}},
        {"type": "Zeph.LeaderboardEntry", "fields": {"playerName": p + "Name", "playerRank": p + "Rank", "playerScore": p + "Score",
                                                     "background": p + "Background", "playerAvatar": p + "Avatar", "hex": p + "Hex"}}], [
        obj("Background", rect((0, 0), (1, 1)), [img(color="#ffffff22")], active=False),
        obj("Rank", rect((0, 0), (0, 1), (110, 0), (65, 0)), [txt("", 30, "#ffd95aff", 5, True)]),
        obj("Hex", rect((0, 0.5), (0, 0.5), (54, 60), (160, 0)), [img("league_hex" + PVP, color="#B07D48ff", extra={"preserveAspect": True})]),
        obj("Avatar", rect((0, 0.5), (0, 0.5), (50, 50), (160, 0)), [img("avatar_frame" + PVP, extra={"preserveAspect": True})]),
        obj("Name", rect((0, 0), (1, 1), (-400, 0), (40, 0)), [txt("", 30, "#ffffffff", 3, True)]),
        obj("Score", rect((1, 0), (1, 1), (150, 0), (-90, 0)), [txt("", 30, "#ffffffff", 5, True)]),
    ])
row = row_node("LeaderboardEntry", rect((0, 1), (1, 1), (0, 70), (0, 0), (0.5, 1)))
write(row)
write(row_node("LeaderboardMiniEntry", rect((0, 1), (1, 1), (0, 60), (0, 0), (0.5, 1)), "", 60))
header_tpl = obj("LeaderboardRewardHeader", rect((0, 1), (1, 1), (0, 150), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 150}},
    {"type": "Zeph.LeaderboardRewardHeader", "fields": {"rewardContent": "Rewards", "rewardObj": "UI/Rewards/RewardWidget", "headerLabel": "Title"}}], [
    obj("Back", rect((0, 0), (1, 1)), [img("panel" + W, typ=1)]),
    obj("Title", rect((0, 1), (1, 1), (-30, 44), (0, -26)), [txt("", 30, "#8a3b12ff", 4, True)]),
    obj("Rewards", rect((0, 0), (1, 0), (-30, 110), (0, 58)), [
        {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 16.0, "childAlignment": 4, "childControlWidth": False, "childControlHeight": False,
                                                                "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
])
write(header_tpl)
board = obj("ui_leaderboard_popup", rect((0.5, 0.5), (0.5, 0.5), (960, 1400)), [
    img("panel_dark" + W, typ=1, raycast=True),
    {"type": "Zeph.LeaderboardPopup", "fields": {"leaderboardEntry": "UI/Versus/LeaderboardEntry", "myLeaderboardEntry": "Own",
                                                 "leaderboardContent": "List/Viewport/Content", "leaderboardRewardEntry": "UI/Versus/LeaderboardRewardHeader",
                                                 "pleaseWaitObj": "Wait", "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Title", rect((0, 1), (1, 1), (-40, 80), (0, -60)), ltxt("leaderboard_title", "Leaderboard", 48, "#ffd95aff", bold=True)),
    row_node("Own", rect((0, 1), (1, 1), (-40, 76), (0, -150)), "Own/", 76),
    obj("List", rect((0, 0), (1, 1), (-40, -360), (0, -10)), [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": "List/Viewport/Content", "viewport": "List/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 6.0, "childAlignment": 1, "childControlWidth": True, "childControlHeight": True,
                                                                      "childForceExpandWidth": True, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])]),
    obj("Wait", rect((0.5, 0.5), (0.5, 0.5), (600, 80)), ltxt("leaderboard_loading", "Loading…", 36, "#e8e0ffff")),
    label_button("Close", rect((0.5, 0), (0.5, 0), (340, 100), (0, 90)), "leaderboard_close", "Close", "button_secondary" + W),
])
write(board)

# ---- the rank-up popup: the normal presentation, and the larger one for a new league group ----
def presentation(name, trophy_size, number_size, active):
    return obj(name, rect((0, 0), (1, 1)), [], [
        obj("Burst", rect((0.5, 1), (0.5, 1), (trophy_size + 160, trophy_size + 160), (0, -110 - trophy_size // 2)), [img("rank_burst" + PVP, extra={"preserveAspect": True})]),
        obj("Trophy", rect((0.5, 1), (0.5, 1), (trophy_size, trophy_size), (0, -110 - trophy_size // 2)), [img("trophy_bronze" + PVP, extra={"preserveAspect": True})]),
    ], active=active)
rank_up = obj("pvp_rank_up_popup", rect((0.5, 0.5), (0.5, 0.5), (900, 1200)), [
    img("panel" + W, typ=1, raycast=True),
    {"type": "Zeph.PvpRankUpPopup", "fields": {
        "rankPromotionText": "Promotion", "rankPromotionNumberText": "Hex/Number", "leagueText": "Welcome", "playerIcon": "Avatar",
        "trophy": "Normal/Trophy", "bigTrophy": "Big/Trophy", "normalRankupContent": "Normal", "bigRankUpContent": "Big",
        "backActionButton": "Okay", "registerBackAction": True, "backAction": 1}}], [
    presentation("Normal", 260, 90, True),
    presentation("Big", 380, 120, False),
    obj("Hex", rect((0.5, 0.5), (0.5, 0.5), (200, 228), (0, -70)), [img("league_hex" + PVP, color="#B07D48ff", extra={"preserveAspect": True})], [
        obj("Number", rect((0, 0), (1, 1)), [txt("", 96, "#ffffffff", 4, True)])]),
    obj("Avatar", rect((0.5, 0.5), (0.5, 0.5), (120, 120), (190, -120)), [img("avatar_frame" + PVP, extra={"preserveAspect": True})]),
    obj("Promotion", rect((0, 0), (1, 0), (-80, 80), (0, 380)), [txt("", 44, "#8a3b12ff", 4, True)]),
    obj("Welcome", rect((0, 0), (1, 0), (-80, 110), (0, 270)), [txt("", 32, "#4a3426ff", 4)]),
    label_button("Okay", rect((0.5, 0), (0.5, 0), (340, 100), (0, 110)), "rank_up_okay", "Great!"),
])
write(rank_up)

TABS = [("Versus", "versus_tab_opponents", "Opponents"), ("Season", "versus_tab_season", "Season")]
M = "Main/"

# ---- the opponent tile ----
def tile(prefix):
    p = prefix
    return obj("Opponent0", rect((0.5, 1), (0.5, 1), (940, 420), (0, -960)), [
        img("panel_dark" + W, typ=1),
        {"type": "Zeph.VersusEntry", "fields": {
            "background": p + "Art", "avatar": p + "Avatar", "opponentNameLabel": p + "Name", "honorLabel": p + "Honor/Amount",
            "deckPower": p + "Power/Amount", "deckPowerObj": p + "Power", "rewardWidget": p + "Gold", "fightButton": p + "Fight",
            "buttonImage": p + "Fight", "loadingLabel": p + "Fight/Label", "objectsToTurnOnWhenInitialized": [p + "Art", p + "Fight"]}}], [
        obj("Art", rect((0, 0), (0.45, 1), (-20, -20), (10, 0)), [img("opponent_frame" + PVP, typ=1, extra={"preserveAspect": True})], active=False),
        obj("Avatar", rect((0.45, 1), (0.45, 1), (100, 100), (65, -65)), [img("avatar_frame" + PVP, extra={"preserveAspect": True})]),
        obj("Name", rect((0.45, 1), (1, 1), (-160, 70), (60, -65)), [txt("", 40, "#ffffffff", 3, True)]),
        obj("Power", rect((0.45, 1), (1, 1), (-40, 52), (0, -140)), [], [
            obj("Caption", rect((0, 0), (0.6, 1), (0, 0), (10, 0)), ltxt("versus_deck_power", "Deck power", 30, "#e8e0ffff", 3)),
            obj("Amount", rect((0.6, 0), (1, 1), (-10, 0)), [txt("", 34, "#ffd95aff", 5, True)])]),
        obj("Honor", rect((0.45, 1), (1, 1), (-40, 52), (0, -195)), [], [
            obj("Caption", rect((0, 0), (0.6, 1), (0, 0), (10, 0)), ltxt("versus_honor", "Honour", 30, "#e8e0ffff", 3)),
            obj("Amount", rect((0.6, 0), (1, 1), (-10, 0)), [txt("", 34, "#ffd95aff", 5, True)])]),
        obj("WinCaption", rect((0.45, 1), (0.7, 1), (-20, 52), (0, -262)), ltxt("versus_win_reward", "A win brings", 30, "#e8e0ffff", 3)),
        obj("GoldBack", rect((0.78, 1), (0.78, 1), (120, 136), (0, -255)), [img("panel" + W, typ=1)]),
        reward_widget(p + "Gold", rect((0.78, 1), (0.78, 1), (104, 124), (0, -255))),
        obj("Fight", rect((0.725, 0), (0.725, 0), (420, 90), (0, 50)), [img("button_primary" + W, typ=1, raycast=True), button(p + "Fight")],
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
        obj("StreakCaption", rect((0, 0), (0, 0), (300, 44), (440, 185)), ltxt("versus_win_streak", "Win streak", 28, "#4a3426ff", 3)),
        obj("Flame", rect((0, 0), (0, 0), (44, 44), (590, 185)), [img("flame" + PVP, extra={"preserveAspect": True})], active=False),
        obj("Streak", rect((0, 0), (0, 0), (80, 44), (650, 185)), [txt("0", 32, "#8a3b12ff", 3, True)]),
        obj("StreakTimer", rect((0, 0), (0, 0), (200, 44), (800, 185)), [txt("", 26, "#4a3426ff", 5)]),
        obj("RewardsCaption", rect((0, 0), (0, 0), (300, 44), (440, 115)), ltxt("versus_per_battle", "Per battle", 28, "#4a3426ff", 3)),
        reward_widget(p + "PerBattle0", rect((0, 0), (0, 0), (104, 124), (620, 105)), active=False),
        reward_widget(p + "PerBattle1", rect((0, 0), (0, 0), (104, 124), (730, 105))),
        reward_widget(p + "Stage", rect((1, 0), (1, 0), (104, 124), (-70, 105))),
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
        "myLeaderboardEntry": M + "Own", "topThreeLeaderboard": M + "TopThree", "miniEntry": "UI/Versus/LeaderboardMiniEntry",
        "leaderboardButton": M + "Leaderboard",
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
        label_button("Leaderboard", rect((0.5, 1), (0.5, 1), (380, 90), (250, -1225)), "versus_leaderboard", "Leaderboard", "button_secondary" + W, 30, M + "Leaderboard"),
        row_node("Own", rect((0.5, 1), (0.5, 1), (940, 62), (0, -1310)), M + "Own/", 64),
        obj("TopThree", rect((0.5, 1), (0.5, 1), (940, 190), (0, -1438)), [
            {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 4.0, "childAlignment": 1, "childControlWidth": True, "childControlHeight": True,
                                                                  "childForceExpandWidth": True, "childForceExpandHeight": False}}]),
        obj("Refresh", rect((0.5, 1), (0.5, 1), (460, 90), (-220, -1225)), [img("button_secondary" + W, typ=1, raycast=True), button(M + "Refresh")], [
            obj("Caption", rect((0, 0), (0.6, 1), (-10, 0), (10, 0)), ltxt("versus_refresh", "New opponent", 28, bold=True)),
            obj("Coin", rect((0.6, 0.5), (0.6, 0.5), (48, 48), (30, 0)), [img("coin" + CUR, extra={"preserveAspect": True})]),
            obj("Cost", rect((0.7, 0), (1, 1), (-10, 0), (0, 0)), [txt("", 30, "#ffffffff", 3, True)])]),
        obj("SeasonView", rect((0.5, 1), (0.5, 1), (940, 420), (0, -960)), [img("panel_dark" + W, typ=1)], [
            obj("Heading", rect((0, 1), (1, 1), (-40, 70), (0, -60)), ltxt("versus_season_heading", "This season", 40, "#ffd95aff", bold=True)),
            obj("Progress", rect((0, 1), (1, 1), (-40, 60), (0, -140)), [txt("", 32, "#ffffffff", 4, True)]),
            obj("Timer", rect((0, 1), (1, 1), (-40, 60), (0, -210)), [txt("", 30, "#e8e0ffff", 4)]),
            obj("Icons", rect((0.5, 0.5), (0.5, 0.5), (600, 150), (0, -40)), [], [
                obj("Chest", rect((0.5, 0.5), (0.5, 0.5), (160, 160), (-110, 0)), [img(extra={"preserveAspect": True})]),
                obj("Trophy", rect((0.5, 0.5), (0.5, 0.5), (160, 160), (110, 0)), [img(extra={"preserveAspect": True})])], active=False),
            obj("Footer", rect((0, 0), (1, 0), (-40, 50), (0, 40)), [txt("", 26, "#e8e0ffff", 4)])], active=False),
    ]),
    obj("Ticker", rect((0, 1), (1, 1), (0, 64), (0, -366)), [img(color="#2a1a40e0", raycast=True), button("Ticker"), safe_offset(1)], [
        obj("Label", rect((0, 0), (1, 1), (-30, 0)), [txt("", 28, "#ffe9b0ff", 4, True)])], active=False),
])
write(screen)
