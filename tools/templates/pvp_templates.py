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


CAMP = '@Art/Campaign/CampaignUI'
def frame(name, size, comps, children, title_key, title):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), size), [img("panel" + W, typ=1, raycast=True)] + comps, [
        obj("Header", rect((0, 1), (1, 1), (-36, 96), (0, -66)), [img("panel_dark" + W, typ=1)],
            [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt(title_key, title, 40, bold=True))])] + children)
def close_button(path="Close"):
    return obj("Close", rect((1, 1), (1, 1), (90, 90), (-60, -60)), [img("button_secondary" + W, typ=1, raycast=True), button(path)],
               [obj("Label", rect((0, 0), (1, 1)), [txt("X", 40, bold=True)])])
def scroll_list(name, r, vertical=True, spacing=6.0, prefix=""):
    group = "Engine.UI.VerticalLayoutGroup" if vertical else "Engine.UI.HorizontalLayoutGroup"
    fit = {"verticalFit": 2} if vertical else {"horizontalFit": 2}
    content_rect = rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)) if vertical else rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5))
    return obj(name, r, [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": prefix + name + "/Viewport/Content", "viewport": prefix + name + "/Viewport", "horizontal": not vertical, "vertical": vertical, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", content_rect, [
                {"type": group, "fields": {"spacing": spacing, "childAlignment": 1 if vertical else 3, "childControlWidth": vertical, "childControlHeight": not vertical,
                                           "childForceExpandWidth": vertical, "childForceExpandHeight": not vertical}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": fit}])])])
def reward_line(name):   # a reward widget with its name below
    widget = json.load(open(R + 'UI/Rewards/RewardWidget.prefab.json'))
    widget["name"] = name
    widget["rectTransform"] = rect((0.5, 0.5), (0.5, 0.5), (150, 170))
    widget["components"].insert(0, {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 150, "preferredHeight": 170}})
    for c in widget["components"]:
        if c["type"] == "RewardWidget": c["fields"]["rewardLabel"] = "Name"
    for child in widget.get("children", []):   # the icon and its amount on top, the name below
        if child["name"] == "Icon": child["rectTransform"] = rect((0.5, 1), (0.5, 1), (84, 84), (0, -44))
        if child["name"] == "Quantity": child["rectTransform"] = rect((0, 1), (1, 1), (10, 40), (0, -108))
    widget.setdefault("children", []).append(obj("Name", rect((0, 0), (1, 0), (10, 36), (0, 18)), [txt("", 22, "#8a3b12ff", 4, True)]))
    return widget

# ---- the challenge ladder: a ladder row with its challenge control, the popup ----
ladder = row_node("LadderEntry", rect((0, 1), (1, 1), (0, 70), (0, 0), (0.5, 1)))
for c in ladder["components"]:
    if c["type"] == "Zeph.LeaderboardEntry": c["fields"]["challengeObj"] = "Challenge"
for child in ladder["children"]:
    if child["name"] == "Score": child["rectTransform"] = rect((1, 0), (1, 1), (150, 0), (-290, 0))
ladder["children"].append(obj("Challenge", rect((1, 0.5), (1, 0.5), (190, 60), (-100, 0)), [img("button_primary" + W, typ=1, raycast=True), button("Challenge")],
                              [obj("Label", rect((0, 0), (1, 1), (-10, -6)), ltxt("challenge_button", "Challenge", 26, bold=True))]))
write(ladder)
write(obj("ChallengeCardPosition", rect((0.5, 0.5), (0.5, 0.5), (361, 500))))
challenge = frame("ui_challenge_popup", (1000, 1640), [
    {"type": "Zeph.ChallengeInfoPopup", "fields": {
        "missionTitle": "MissionTitle", "rewardText": "RewardText", "paragonImage": "Paragon/Art", "paragonHealth": "Paragon/Health/Text",
        "challengeEnergyText": "Energy/Text", "battleCost": "Cost", "challengeButton": "Battle", "buttonImage": "Battle",
        "challengeLabel": "Battle/Label", "loadingLabel": "Battle/Loading", "rolodex": "Carousel",
        "rewardPositionPrefab": "UI/Versus/ChallengeCardPosition", "rewardPositionContainer": "Cards", "backgroundImage": "Backdrop",
        "mediaButton": "Media", "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Backdrop", rect((0, 1), (1, 1), (-40, 460), (0, -350)), [img("panel_dark" + W, typ=1)]),
    obj("Paragon", rect((0.5, 1), (0.5, 1), (380, 380), (0, -340)), [], [
        obj("Art", rect((0, 0), (1, 1)), [img(extra={"preserveAspect": True})], active=False),
        obj("Health", rect((1, 0), (1, 0), (150, 64), (-40, 20)), [img("button_secondary" + W, typ=1)],
            [obj("Heart", rect((0, 0.5), (0, 0.5), (44, 44), (30, 0)), [img("power@Art/Campaign/CampaignUI")]),
             obj("Text", rect((0, 0), (1, 1), (-60, 0), (25, 0)), [txt("", 32, bold=True)])])]),
    obj("MissionTitle", rect((0, 1), (1, 1), (-80, 80), (0, -630)), [txt("", 40, "#8a3b12ff", 4, True)]),
    obj("RewardText", rect((0, 1), (1, 1), (-100, 70), (0, -705)), [txt("", 32, "#4a3426ff", 4, True)]),
    obj("Cards", rect((0.5, 0), (0.5, 0), (0, 0), (0, 600))),
    kit.nest(json.load(open(R + 'UI/Cards/ui_rolodex.prefab.json')), "Carousel", rect((0, 0), (1, 0), (40, 560), (0, 600))),
    obj("Energy", rect((0, 0), (0.5, 0), (-40, 60), (0, 260)), [], [
        obj("Icon", rect((0, 0.5), (0, 0.5), (50, 50), (60, 0)), [img("ticket@Art/Icons/Currencies", extra={"preserveAspect": True})]),
        obj("Text", rect((0, 0), (1, 1), (-100, 0), (50, 0)), [txt("", 30, "#4a3426ff", 3, True)])]),
    obj("Cost", rect((0.5, 0), (1, 0), (-40, 60), (0, 260)), [txt("", 30, "#4a3426ff", 5, True)]),
    close_button(),
    obj("Media", rect((0, 0), (0, 0), (200, 110), (140, 110)), [img("button_secondary" + W, typ=1, raycast=True), button("Media")],
        [obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (64, 64)), [img("ticket@Art/Icons/Currencies", extra={"preserveAspect": True})])]),
    obj("CardPool", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (-4000, 0)), [{"type": "CardPool", "fields": {"prefab": "UI/Cards/ui_card_widget"}}]),
    obj("Battle", rect((0.5, 0), (0.5, 0), (420, 140), (0, 110)), [img("button_primary" + W, typ=1, raycast=True), button("Battle")], [
        obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("challenge_battle_button", "Challenge!", 44, bold=True)),
        obj("Loading", rect((0, 0), (1, 1), (-20, -10)), ltxt("pvp_loading_button_label", "Loading…", 40, bold=True), active=False)]),
], "challenge_popup_title", "Challenge")
write(challenge)

# ---- the rank track's rewards: a reward line, a row, the popup ----
write(reward_line("RankRewardLine"))
rank_row = obj("RankRewardEntry", rect((0, 1), (1, 1), (0, 200), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 200}},
    {"type": "Zeph.RankRewardEntry", "fields": {"rank": "Hex/Rank", "subRankRewardEntry": "UI/Versus/RankRewardLine", "subRankContainer": "Rewards",
                                                "goldCoin": "coin@Art/Icons/Currencies", "paragonName": "Paragon/Name", "catImage": "Paragon/Art",
                                                "paragonRewardObj": "Paragon", "shardRewardObj": "Shard"}}], [
    obj("Back", rect((0, 0), (1, 1)), [img("panel" + W, typ=1)]),
    obj("Hex", rect((0, 0.5), (0, 0.5), (130, 150), (90, 0)), [img("league_hex" + PVP, color="#B07D48ff", extra={"preserveAspect": True})], [
        obj("Rank", rect((0, 0), (1, 1)), [txt("", 56, "#ffffffff", 4, True)])]),
    obj("Rewards", rect((0, 0), (1, 1), (-420, -20), (-40, 0)), [
        {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 10.0, "childAlignment": 3, "childControlWidth": False, "childControlHeight": False,
                                                                "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
    obj("Paragon", rect((1, 0.5), (1, 0.5), (200, 180), (-110, 0)), [], [
        obj("Art", rect((0.5, 1), (0.5, 1), (120, 120), (0, -65)), [img("avatar_frame" + PVP, extra={"preserveAspect": True})]),
        obj("Name", rect((0, 0), (1, 0), (0, 44), (0, 24)), [txt("", 24, "#8a3b12ff", 4, True)])], active=False),
    obj("Shard", rect((1, 0.5), (1, 0.5), (200, 180), (-110, 0)), [], [
        obj("Art", rect((0.5, 1), (0.5, 1), (120, 120), (0, -65)), [img("box_placeholder@Art/Rewards/RewardUI", extra={"preserveAspect": True})]),
        obj("Name", rect((0, 0), (1, 0), (0, 44), (0, 24)), ltxt("rank_reward_box", "A reward box", 24, "#8a3b12ff", bold=True))], active=False),
])
write(rank_row)
def soft(n): return {"Category": "Currency", "Item": "Soft", "Value": str(n)}
def hard(n): return {"Category": "Currency", "Item": "Hard", "Value": str(n)}
pull = {"Category": "GachaponPull", "Item": "box_basic", "Value": "1"}
def paragon(p): return {"Category": "Paragon", "Item": p, "Value": "1"}
recurring = [{"rewards": [soft(25 * r)], "rankNumber": r, "expNeeded": 3 * r} for r in range(1, 7)]
rank_up = [{"rewards": [soft(100)], "rankNumber": 1, "expNeeded": 0}] + \
          [{"rewards": [hard(5 * r), pull] if r % 2 == 0 else [paragon("par_bastet"), hard(5 * r)], "rankNumber": r, "expNeeded": 3 * r} for r in range(2, 7)]
rewards_popup = frame("ui_pvp_reward_popup", (1000, 1500), [
    {"type": "Zeph.PvpRewardPopup", "fields": {"recurringPvpRewardData": recurring, "rankUpPvpRewardData": rank_up,
                                               "rankUpObject": "UI/Versus/RankRewardEntry", "rankContentArea": "List/Viewport/Content", "scrollRect": "List",
                                               "scrollItemSelectedNumber": 0, "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Captions", rect((0, 1), (1, 1), (-40, 50), (0, -150)), [], [
        obj("Rank", rect((0, 0), (0, 1), (180, 0), (90, 0)), ltxt("rank_rewards_rank", "Rank", 26, "#4a3426ff", bold=True)),
        obj("Every", rect((0, 0), (1, 1), (-420, 0), (-40, 0)), ltxt("rank_rewards_every_win", "Every win", 26, "#4a3426ff", bold=True)),
        obj("Once", rect((1, 0), (1, 1), (200, 0), (-110, 0)), ltxt("rank_rewards_rank_up", "Rank up", 26, "#4a3426ff", bold=True))]),
    scroll_list("List", rect((0, 0), (1, 1), (-40, -220), (0, -90))),
    close_button(),
], "rank_rewards_title", "Rank rewards")
write(rewards_popup)

# ---- the league rewards popup: one column per stage, scrolled sideways ----
stage = obj("LeagueRewardStage", rect((0, 0.5), (0, 0.5), (280, 980)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 280, "preferredHeight": 980}},
    {"type": "Zeph.LeagueRewards", "fields": {
        "mainBGImage": "Back", "trophyImage": "Trophy", "lockContent": "Lock", "checkmark": "Check", "currentborder": "Border",
        "progressObj": "Progress", "perBattleObj": "PerBattle", "shardRewardWidget": "Stage", "perBattleRewardWidget": "PerBattle/Reward",
        "perBattleRewardWidgetPVP": "PerBattle/Extra", "paragonName": "ParagonName", "stageNumber": "Hex/Number", "rewardTitle": "Title",
        "progressText": "Progress/Text", "progressBar": "Progress/Bar"}}], [
    obj("Back", rect((0, 0), (1, 1)), [img("panel" + W, typ=1)]),
    obj("Border", rect((0, 0), (1, 1), (12, 12)), [img(color="#ffd95a90")], active=False),
    obj("Hex", rect((0.5, 1), (0.5, 1), (150, 170), (0, -110)), [img("league_hex" + PVP, color="#B07D48ff", extra={"preserveAspect": True})], [
        obj("Number", rect((0, 0), (1, 1)), [txt("", 64, "#ffffffff", 4, True)])]),
    obj("Trophy", rect((0.5, 1), (0.5, 1), (120, 120), (0, -270)), [img(extra={"preserveAspect": True})]),
    obj("Title", rect((0, 1), (1, 1), (-20, 80), (0, -380)), [txt("", 26, "#8a3b12ff", 4, True)]),
    reward_widget("Stage", rect((0.5, 1), (0.5, 1), (104, 124), (0, -490))),
    obj("ParagonName", rect((0, 1), (1, 1), (-20, 40), (0, -575)), [txt("", 22, "#4a3426ff", 4, True)]),
    obj("PerBattle", rect((0, 1), (1, 1), (0, 200), (0, -700)), [], [
        obj("Caption", rect((0, 1), (1, 1), (-20, 36), (0, -18)), ltxt("versus_per_battle", "Per battle", 24, "#4a3426ff", bold=True)),
        reward_widget("PerBattle/Reward", rect((0.5, 0), (0.5, 0), (104, 124), (-60, 80))),
        reward_widget("PerBattle/Extra", rect((0.5, 0), (0.5, 0), (104, 124), (60, 80)), active=False)]),
    obj("Progress", rect((0, 0), (1, 0), (-20, 120), (0, 90)), [], [
        obj("Text", rect((0, 1), (1, 1), (0, 44), (0, -22)), [txt("", 24, "#4a3426ff", 4, True)]),
        obj("Bar", rect((0, 0), (1, 0), (-20, 26), (0, 30)), [{"type": "Engine.UI.Slider", "fields": {"fillRect": "Progress/Bar/Fill", "interactable": False}}], [
            obj("Track", rect((0, 0), (1, 1)), [img("bar_back" + W, typ=1)]),
            obj("Fill", rect((0, 0), (1, 1)), [img("bar_fill" + W, typ=1)])])], active=False),
    obj("Check", rect((0.5, 0), (0.5, 0), (90, 90), (0, 70)), [img("check" + CAMP, extra={"preserveAspect": True})], active=False),
    obj("Lock", rect((0, 0), (1, 1)), [img(color="#00000070")], [
        obj("Icon", rect((0.5, 0), (0.5, 0), (110, 110), (0, 90)), [img("lock" + CAMP, extra={"preserveAspect": True})])], active=False),
])
write(stage)
league_popup = frame("ui_league_rewards_popup", (1040, 1400), [
    {"type": "Zeph.LeagueRewardPopup", "fields": {"defaultRewardPrefab": "UI/Versus/LeagueRewardStage", "rankContentArea": "List/Viewport/Content",
                                                  "versusProgressSlider": "Progress", "scrollRect": "List", "pleaseWaitObj": "Wait", "emptyLabel": "Empty",
                                                  "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Progress", rect((0, 0), (0, 0), (1, 1), (-50, -50)), [{"type": "Engine.UI.Slider", "fields": {"interactable": False}}], active=False),
    scroll_list("List", rect((0, 0), (1, 1), (-40, -330), (0, -15)), vertical=False, spacing=14.0),
    obj("Wait", rect((0.5, 0.5), (0.5, 0.5), (600, 80)), ltxt("leaderboard_loading", "Loading…", 36, "#4a3426ff")),
    obj("Empty", rect((0.5, 0.5), (0.5, 0.5), (800, 200)), [txt("", 34, "#4a3426ff", 4, True)], active=False),
    close_button(),
    label_button("Okay", rect((0.5, 0), (0.5, 0), (340, 100), (0, 80)), "leaderboard_close", "Close", "button_secondary" + W, path="Okay"),
], "league_rewards_title", "League rewards")
for c in league_popup["components"]:
    if c["type"] == "Zeph.LeagueRewardPopup": c["fields"]["backActionButton"] = "Okay"
league_popup["children"] = [ch for ch in league_popup["children"] if ch["name"] != "Close"]
write(league_popup)

# ---- end of season: one row per league crate, the popup ----
def eos_entry(name, r):
    return obj(name, r, [
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 300}},
        {"type": "Zeph.LeagueEndOfSeasonEntry", "fields": {
            "eosChestIcon": "Chest", "eosTrophyIcon": "Trophy", "eosLockedObj": "Lock", "eosLeagueLabel": "Header",
            "eosFooterLabel": "Footer", "eosFooterTimerLabel": "Timer", "eosFooterLabelWithoutTimer": "FooterOnly",
            "currencyRewardPrefab": "UI/Rewards/RewardWidget", "inventoryRewardPrefab": "UI/Rewards/RewardWidget", "rewardContent": "Rewards"}}], [
        obj("Back", rect((0, 0), (1, 1)), [img("panel" + W, typ=1)]),
        obj("Header", rect((0, 1), (1, 1), (-40, 54), (0, -36)), [txt("", 32, "#8a3b12ff", 4, True)]),
        obj("Trophy", rect((0, 0.5), (0, 0.5), (140, 140), (100, 0)), [img(extra={"preserveAspect": True})]),
        obj("Rewards", rect((0, 0.5), (1, 0.5), (-440, 130), (0, 0)), [
            {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 14.0, "childAlignment": 4, "childControlWidth": False, "childControlHeight": False,
                                                                    "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
        obj("Chest", rect((1, 0.5), (1, 0.5), (150, 150), (-100, 0)), [img(extra={"preserveAspect": True})]),
        obj("Lock", rect((1, 0.5), (1, 0.5), (70, 70), (-60, -40)), [img("lock" + CAMP, extra={"preserveAspect": True})], active=False),
        obj("Footer", rect((0, 0), (0.6, 0), (-20, 50), (0, 36)), [txt("", 24, "#4a3426ff", 5, True)]),
        obj("Timer", rect((0.6, 0), (1, 0), (-20, 50), (0, 36)), [txt("", 24, "#8a3b12ff", 3, True)]),
        obj("FooterOnly", rect((0, 0), (1, 0), (-40, 50), (0, 36)), [txt("", 24, "#4a3426ff", 4, True)], active=False),
    ])
def nested_eos_entry(path, r):
    node = kit.nest(eos_entry("Entry", r), path, r)
    node["name"] = path.split("/")[-1]
    return node
write(eos_entry("LeagueEndOfSeasonEntry", rect((0, 1), (1, 1), (0, 300), (0, 0), (0.5, 1))))
eos_popup = frame("ui_league_end_of_season_popup", (1000, 1640), [
    {"type": "Zeph.LeagueEndOfSeasonRewardPopup", "fields": {"eosPrefab": "UI/Versus/LeagueEndOfSeasonEntry", "content": "List/Viewport/Content",
                                                             "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Intro", rect((0, 1), (1, 1), (-80, 70), (0, -150)), ltxt("eos_popup_intro", "What each league pays when the season ends", 28, "#4a3426ff")),
    scroll_list("List", rect((0, 0), (1, 1), (-40, -240), (0, -100)), spacing=10.0),
    close_button(),
], "eos_popup_title", "End of season")
write(eos_popup)

TABS = [("Versus", "versus_tab_opponents", "Opponents"), ("Challenges", "versus_tab_challenges", "Challenges"), ("Season", "versus_tab_season", "Season")]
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
        "categories": [{"name": "Versus", "tabCanvasGroup": "Tabs/Versus/Highlight", "button": "Tabs/Versus",
                        "activeGameObjects": [M + "Opponent0", M + "Refresh", M + "Leaderboard", M + "Own", M + "TopThree"]},
                       {"name": "Challenges", "tabCanvasGroup": "Tabs/Challenges/Highlight", "button": "Tabs/Challenges", "activeGameObjects": [M + "ChallengeView"]},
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
        "leaderboardButton": M + "Leaderboard", "challengeTab": M + "ChallengeTab", "challegesTimeLeft": M + "ChallengeView/Timer",
        "leagueRewardsButton": M + "SeasonView/Buttons/LeagueRewards", "eosRewardsButton": M + "SeasonView/Buttons/EndOfSeason",
        "rankRewardsButton": M + "SeasonView/Buttons/RankRewards", "prevEosLeagueButton": M + "SeasonView/Browse/Prev",
        "nextEosLeagueButton": M + "SeasonView/Browse/Next", "eosBrowseEntry": M + "SeasonView/Browse/Entry", "eosBrowseLabel": M + "SeasonView/Browse/League",
        "timeOfRankLeft": M + "League/Season", "versusTimeLeft": M + "SeasonView/Timer", "eosFooterTimerLabel": M + "SeasonView/Footer",
        "registerBackAction": True, "backAction": 1}}], [
    obj("Tabs", rect((0.5, 1), (0.5, 1), (1000, 96), (0, -300)), [safe_offset(1)], [
        obj(name, rect((0.5, 0.5), (0.5, 0.5), (320, 92), (-330 + 330 * i, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name)], [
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
        obj("SeasonView", rect((0.5, 1), (0.5, 1), (940, 990), (0, -750), (0.5, 1)), [img("panel_dark" + W, typ=1)], [
            obj("Heading", rect((0, 1), (1, 1), (-40, 70), (0, -50)), ltxt("versus_season_heading", "This season", 40, "#ffd95aff", bold=True)),
            obj("Progress", rect((0, 1), (1, 1), (-40, 56), (0, -115)), [txt("", 32, "#ffffffff", 4, True)]),
            obj("Timer", rect((0, 1), (1, 1), (-40, 50), (0, -170)), [txt("", 30, "#e8e0ffff", 4)]),
            obj("Icons", rect((0.5, 1), (0.5, 1), (600, 150), (0, -280)), [], [
                obj("Chest", rect((0.5, 0.5), (0.5, 0.5), (150, 150), (-110, 0)), [img(extra={"preserveAspect": True})]),
                obj("Trophy", rect((0.5, 0.5), (0.5, 0.5), (150, 150), (110, 0)), [img(extra={"preserveAspect": True})])], active=False),
            obj("Footer", rect((0, 1), (1, 1), (-40, 44), (0, -380)), [txt("", 26, "#e8e0ffff", 4)]),
            obj("Browse", rect((0, 1), (1, 1), (-40, 400), (0, -620)), [], [
                obj("Prev", rect((0, 1), (0, 1), (90, 80), (60, -40)), [img("button_secondary" + W, typ=1, raycast=True), button(M + "SeasonView/Browse/Prev")],
                    [obj("Label", rect((0, 0), (1, 1)), [txt("<", 44, bold=True)])]),
                obj("League", rect((0, 1), (1, 1), (-240, 80), (0, -40)), [txt("", 34, "#ffd95aff", 4, True)]),
                obj("Next", rect((1, 1), (1, 1), (90, 80), (-60, -40)), [img("button_secondary" + W, typ=1, raycast=True), button(M + "SeasonView/Browse/Next")],
                    [obj("Label", rect((0, 0), (1, 1)), [txt(">", 44, bold=True)])]),
                nested_eos_entry(M + "SeasonView/Browse/Entry", rect((0, 0), (1, 0), (0, 300), (0, 150)))]),
            obj("Buttons", rect((0, 0), (1, 0), (-40, 110), (0, 80)), [], [
                label_button("LeagueRewards", rect((0, 0.5), (0, 0.5), (280, 96), (150, 0)), "versus_league_rewards", "League rewards", "button_secondary" + W, 28,
                             M + "SeasonView/Buttons/LeagueRewards"),
                label_button("EndOfSeason", rect((0.5, 0.5), (0.5, 0.5), (280, 96), (0, 0)), "versus_end_of_season", "End of season", "button_secondary" + W, 28,
                             M + "SeasonView/Buttons/EndOfSeason"),
                label_button("RankRewards", rect((1, 0.5), (1, 0.5), (280, 96), (-150, 0)), "versus_rank_rewards", "Rank rewards", "button_secondary" + W, 28,
                             M + "SeasonView/Buttons/RankRewards")])], active=False),
        obj("ChallengeTab", rect((0, 0), (0, 0)), [{"type": "Zeph.ChallengeTab", "fields": {
            "myLeaderboardEntry": M + "ChallengeView/Own", "leaderboardEntry": "UI/Versus/LadderEntry", "challengeContent": M + "ChallengeView/List/Viewport/Content",
            "numberOneObj": M + "ChallengeView/NumberOne", "statusLabel": M + "ChallengeView/Status", "refreshButton": M + "ChallengeView/Refresh"}}]),
        obj("ChallengeView", rect((0.5, 1), (0.5, 1), (940, 990), (0, -750), (0.5, 1)), [img("panel_dark" + W, typ=1)], [
            obj("Heading", rect((0, 1), (1, 1), (-40, 70), (0, -50)), ltxt("challenge_heading", "Challenge the players above you", 34, "#ffd95aff", bold=True)),
            obj("Timer", rect((0, 1), (1, 1), (-40, 44), (0, -105)), [txt("", 26, "#e8e0ffff", 4)]),
            row_node("Own", rect((0, 1), (1, 1), (-40, 70), (0, -170)), M + "ChallengeView/Own/", 70),
            scroll_list("List", rect((0, 0), (1, 1), (-40, -360), (0, -40)), prefix=M + "ChallengeView/"),
            obj("NumberOne", rect((0.5, 0.5), (0.5, 0.5), (800, 160), (0, -20)), ltxt("challenge_number_one", "Nobody is above you: you are number one!", 32, "#ffd95aff", bold=True), active=False),
            obj("Status", rect((0.5, 0.5), (0.5, 0.5), (800, 160), (0, -20)), [txt("", 30, "#ffffffff", 4, True)], active=False),
            label_button("Refresh", rect((0.5, 0), (0.5, 0), (340, 90), (0, 70)), "challenge_refresh", "Refresh", "button_secondary" + W, 28, M + "ChallengeView/Refresh")],
            active=False),
    ]),
    obj("Ticker", rect((0, 1), (1, 1), (0, 64), (0, -366)), [img(color="#2a1a40e0", raycast=True), button("Ticker"), safe_offset(1)], [
        obj("Label", rect((0, 0), (1, 1), (-30, 0)), [txt("", 28, "#ffe9b0ff", 4, True)])], active=False),
])
write(screen)
