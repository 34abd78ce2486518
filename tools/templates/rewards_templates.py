# Writes the reward templates (the reward widget of lists and rows, the reveal popup, its boxes,
# the reward card widgets and the campaign reward panel) under data/Resources/UI/Rewards.
# Run from the repository root: python3 tools/templates/rewards_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, inert_img as img, txt

RU = '@Art/Rewards/RewardUI'

write = kit.writer('Rewards')

# ---- the reward widget: an icon and its amount below ----
widget = obj("RewardWidget", rect((0.5, 0.5), (0.5, 0.5), (104, 124)), [
    {"type": "Engine.UI.CanvasGroup", "fields": {"blocksRaycasts": False}},
    {"type": "RewardWidget", "fields": {"rewardImage": "Icon", "quantityLabel": "Quantity",
                                        "boxPlaceholder": "box_placeholder" + RU, "shardPlaceholder": "shard_placeholder" + RU,
                                        "fragmentPlaceholder": "fragment_placeholder" + RU}}], [
    obj("Icon", rect((0.5, 1), (0.5, 1), (84, 84), (0, -44)), [img("box_placeholder" + RU, extra={"preserveAspect": True})]),
    obj("Quantity", rect((0, 0), (1, 0), (10, 40), (0, 20)), [txt("", 26, "#4a3426ff", 4, True)], active=False),
])
write(widget)

# ---- the reward boxes ----
# A box's skeleton: a body, a lid that opens, and five bones that carry the cards out into a fan.
# The cards follow the bones of the (unseen) world skeleton: a skeleton unit is 1.1 popup pixels.
FAN = [(-330, 470, 12), (-165, 500, 6), (0, 515, 0), (165, 500, -6), (330, 470, -12)]
def box_skeleton(kind, pvp=False):
    art = "@Art/Rewards/Boxes"
    bones = [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "lid", "parent": "body", "x": -128, "y": 78}]
    for i in range(len(FAN)):
        bones.append({"name": "Cat_Card_%d" % (i + 1), "parent": "root", "y": 40, "scaleX": 0.2, "scaleY": 0.2})
    slots = [{"name": "body", "bone": "body", "attachment": "body"}, {"name": "lid", "bone": "lid", "attachment": "lid"}]
    skins = {"default": {"body": {"body": {"image": kind + "_body" + art, "y": 0, "width": 256, "height": 160}},
                         "lid": {"lid": {"image": kind + "_lid" + art, "x": 128, "y": 24, "width": 256, "height": 64}}}}
    def fan(t_from, t_to, grow=True):
        out = {}
        for i, (x, y, r) in enumerate(FAN):
            keys_t = [{"time": t_from, "x": 0, "y": 0}, {"time": t_to, "x": x, "y": y - 40}]
            keys_s = [{"time": t_from, "x": 1, "y": 1}, {"time": t_to, "x": 5, "y": 5}] if grow else [{"time": 0, "x": 5, "y": 5}]
            keys_r = [{"time": t_from, "angle": 0}, {"time": t_to, "angle": r}]
            if not grow:
                keys_t = [{"time": 0, "x": x, "y": y - 40}]
                keys_r = [{"time": 0, "angle": r}]
            out["Cat_Card_%d" % (i + 1)] = {"translate": keys_t, "scale": keys_s, "rotate": keys_r}
        return out
    lid_open = {"rotate": [{"time": 0, "angle": 40}]}
    opening = {"duration": 1.0, "bones": {
        "lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 6}, {"time": 0.3, "angle": 0}, {"time": 0.45, "angle": 6},
                           {"time": 0.6, "angle": 0}, {"time": 0.8, "angle": 20}, {"time": 1.0, "angle": 40}]},
        "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.7, "x": 1.08, "y": 0.92}, {"time": 1.0, "x": 1, "y": 1}]}}}
    idle = {"duration": 1.2, "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1.04, "y": 0.97}, {"time": 1.2, "x": 1, "y": 1}]},
                                       "lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 4}, {"time": 1.2, "angle": 0}]}}}
    landing_bones = fan(0.1, 0.9)
    landing_bones["lid"] = lid_open
    landing = {"duration": 2.6, "bones": landing_bones, "events": [{"time": 0.1, "name": "attach"}]}
    looping_bones = fan(0, 0, grow=False)
    looping_bones["lid"] = lid_open
    looping_bones["body"] = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 6}, {"time": 2.0, "x": 0, "y": 0}]}
    looping = {"duration": 2.0, "bones": looping_bones}
    animations = {"Box_Opening": opening, "Box_Idle": idle, "Box_Landing": landing, "Box_Looping": looping}
    if pvp:
        animations["RewardOpening"] = {"duration": 1.2, "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": -8}, {"time": 0.4, "angle": 8},
                                                                                       {"time": 0.6, "angle": -8}, {"time": 0.8, "angle": 8}, {"time": 1.2, "angle": 0}]}}}
    return {"bones": bones, "slots": slots, "skins": skins, "events": {"attach": {"int": 0, "float": 0, "string": ""}}, "animations": animations}

def box_template(name, kind, pvp=False):
    path = "UI/Rewards/Boxes/" + name + "_skeleton"
    os.makedirs(R + 'UI/Rewards/Boxes', exist_ok=True)
    json.dump(box_skeleton(kind, pvp), open(R + path + '.skeleton.json', 'w'), indent=1)
    root = obj(name, rect((0.5, 0.5), (0.5, 0.5), (420, 300)), [{"type": "Zeph.RewardBox", "fields": {"skeletonPath": path, "uiScale": 1.6, "worldScale": 0.01}}])
    if pvp:
        root["children"] = [obj("Chest", rect((0.5, 0.5), (0.5, 0.5), (120, 120), (0, -20)), [img("box_pvp" + RU, extra={"preserveAspect": True})])]
    json.dump(root, open(R + 'UI/Rewards/Boxes/' + name + '.prefab.json', 'w'), indent=1)

box_template("box_default", "box_default")
box_template("box_premium", "box_premium")
box_template("BoxMulti1", "box_pvp")
box_template("PvpBox", "box_pvp", pvp=True)

# ---- the reveal popup ----
LAYOUTS = [[3], [2, 4], [2, 3, 4], [1, 2, 4, 5], [1, 2, 3, 4, 5]]
def button_root(name, pos, key, text, sprite, extra=()):
    return obj(name, rect((0.5, 0), (0.5, 0), (340, 120), pos), [], [
        obj("Button", rect((0, 0), (1, 1)), [img(sprite, typ=1, raycast=True), {"type": "Engine.UI.Button", "fields": {"targetGraphic": name + "/Button"}}],
            [obj("Label", rect((0, 0.35), (1, 1), (-20, 0)), ltxt(key, text, 34, bold=True))] + list(extra))], active=False)
# The quest row is the quest screens' subquest row, taken in whole.
quest_row = kit.nest(json.load(open(R + 'UI/Quests/QuestSubEntry.prefab.json')), "QuestRow", rect((0.5, 1), (0.5, 1), (900, 150), (0, -520)), active=False)
popup = obj("ui_gacha_result_popup", rect((0, 0), (1, 1)), [
    img(color="#0a0814d8", raycast=True),
    {"type": "Zeph.GachaResultPopup", "fields": {
        "headerLabel": "Header/Title", "delayedHeaderLabel": "Header/Delayed", "headerContainer": "Header", "headerGroup": "Header",
        "questEntry": "QuestRow", "contentContainer": "Content",
        "boxSpineAnimationData": [{"boxScale": 1.0, "initialCardScale": 0.55, "landingAnimation": "Box_Landing", "loopingAnimation": "Box_Looping",
                                   "boneNumbers": b} for b in LAYOUTS],
        "claimButtonRoot": "Claim", "claimButton": "Claim/Button", "rebuyButtonRoot": "Rebuy", "rebuyButton": "Rebuy/Button",
        "rebuyCostLabel": "Rebuy/Button/Cost", "rerollButtonRoot": "Reroll", "rerollButton": "Reroll/Button",
        "fullScreenButton": "TapArea", "pvpBoxPrefab": "UI/Rewards/Boxes/PvpBox", "registerBackAction": True, "backAction": 0}}], [
    obj("TapArea", rect((0, 0), (1, 1)), [img(color="#00000000", raycast=True), {"type": "Engine.UI.Button", "fields": {"targetGraphic": "TapArea", "transition": 0}}]),
    obj("Glow", rect((0.5, 0.5), (0.5, 0.5), (900, 900), (0, -60)), [img("glow" + RU)]),
    obj("Content", rect((0.5, 0.5), (0.5, 0.5), (1000, 1000), (0, -160))),
    obj("Header", rect((0, 1), (1, 1), (-80, 220), (0, -420)), [{"type": "Engine.UI.CanvasGroup", "fields": {}}], [
        obj("Title", rect((0, 0.5), (1, 1)), [txt("", 56, "#ffd95aff", 4, True)]),
        obj("Delayed", rect((0, 0), (1, 0.5)), [txt("", 40, "#ffffffff", 4, True)], active=False)]),
    quest_row,
    button_root("Claim", (0, 330), "gacha_claim", "Claim", "button_primary" + W),
    button_root("Rebuy", (-370, 330), "gacha_buy_again", "Buy again", "button_secondary" + W,
                [obj("Cost", rect((0, 0), (1, 0.4), (-20, 0), (0, 6)), [txt("", 26, "#ffffffff", 4, True)])]),
    button_root("Reroll", (370, 330), "gacha_reroll", "Reroll", "button_secondary" + W,
                [obj("Cost", rect((0, 0), (1, 0.4), (-20, 0), (0, 6)), ltxt("gacha_reroll_watch", "Watch an advert", 24, bold=True))]),
])
write(popup)

# ---- the campaign reward panel (one campaign of the campaign info popup) ----
STARS = 3
panel = obj("CampaignCardReward", rect((0.5, 0.5), (0.5, 0.5), (260, 340)), [
    img("panel_dark" + W, typ=1),
    {"type": "Zeph.CampaignCardReward", "fields": {
        "lockObject": "Lock", "filledStars": ["Stars/Filled%d" % i for i in range(STARS)], "rewardContent": "Rewards",
        "completedRoot": "Completed", "star": "Star"}}], [
    obj("Star", rect((0.5, 1), (0.5, 1), (90, 90), (0, -55)), [img("star_bronze@Art/Campaign/CampaignStars", extra={"preserveAspect": True})]),
    obj("Stars", rect((0.5, 1), (0.5, 1), (200, 56), (0, -130)), [],
        [obj("Shadow%d" % i, rect((0.5, 0.5), (0.5, 0.5), (52, 52), (-62 + 62 * i, 0)), [img("star_bronze_shadow@Art/Campaign/CampaignStars")]) for i in range(STARS)] +
        [obj("Filled%d" % i, rect((0.5, 0.5), (0.5, 0.5), (52, 52), (-62 + 62 * i, 0)), [img("star_gold@Art/Campaign/CampaignStars")], active=False) for i in range(STARS)]),
    # The reward cards keep their own size; the row shows them at a quarter of it.
    obj("Rewards", dict(rect((0.5, 0), (0.5, 0), (860, 520), (0, 90)), localScale=[0.27, 0.27, 1]), [
        {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 24.0, "childAlignment": 4, "childControlWidth": False,
                                                                "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
    obj("Lock", rect((0, 0), (1, 1)), [img(color="#000000aa")], [obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (90, 90)), [img("lock@Art/Campaign/CampaignUI")])]),
    obj("Completed", rect((1, 1), (1, 1), (70, 70), (-30, -30)), [img("check@Art/Campaign/CampaignUI")], active=False),
])
write(panel)
write(obj("CampaignRewardPosition", rect((0.5, 0.5), (0.5, 0.5), (270, 350))))

# ---- the reward cards: one card-shaped widget per kind of reward that is not a card ----
# Each is the size of the card kit's card widget, with its content under "MovableCard" (the
# part the reveal scales and the pointer moves): a face, the reward's picture, its texts and a
# frame laid over them.
RC = '@Art/Rewards/RewardCards'
CARD = (361.2517, 500)
M = "MovableCard/"
def fill():
    return rect((0, 0), (1, 1))
def reward_card(name, widget_type, fields, parts, frame="card_frame"):
    content = [obj("Face", fill(), [img("card_face" + RC, raycast=True)])] + parts + [obj("Frame", fill(), [img(frame + RC)])]
    fields = dict(fields, draggableContent="MovableCard")
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), CARD), [{"type": widget_type, "fields": fields}], [obj("MovableCard", fill(), [], content)])
def title(key, text):
    return obj("Title", rect((0, 1), (1, 1), (-50, 70), (0, -62)), ltxt(key, text, 34, "#4a3426ff", bold=True))
def picture(name="Image", sprite=None, size=(230, 230), pos=(0, 20)):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), size, pos), [img(sprite, extra={"preserveAspect": True})])
def body(name="Body", pos=(0, 105)):
    return obj(name, rect((0, 0), (1, 0), (-50, 60), pos), [txt("", 34, "#4a3426ff", 4, True)])

CURRENCIES = [("Soft", "coin@Art/Icons/Currencies"), ("Hard", "gem@Art/Icons/Currencies"), ("Upgrade", "shard@Art/Icons/Currencies"),
              ("Energy", "energy@Art/Icons/Currencies"), ("MaxEnergy", "energy@Art/Icons/Currencies"),
              ("Experience", "power@Art/Campaign/CampaignUI"), ("PVPEnergy", "ticket@Art/Icons/Currencies"),
              ("MaxPVPEnergy", "ticket@Art/Icons/Currencies"), ("PVP", "ticket@Art/Icons/Currencies")]
write(reward_card("CurrencyCard", "Zeph.CurrencyCardUI", {
    "currencyEntries": [{"currency": c, "root": M + "Entries/" + c} for c, _ in CURRENCIES],
    "cardTitle": M + "Title", "cardBody": M + "Body"}, [
    obj("Entries", fill(), [], [obj(c, fill(), [], [picture("Icon", s)], active=False) for c, s in CURRENCIES]),
    obj("Title", rect((0, 1), (1, 1), (-50, 70), (0, -62)), [txt("", 34, "#4a3426ff", 4, True)]),
    body()]))

THEMES = [{"id": "item", "frameSprite": "card_frame_item" + RC, "backgroundColor": "#cfeef5ff"},
          {"id": "fragment", "frameSprite": "card_frame_fragment" + RC, "backgroundColor": "#e6dcf5ff"}]
def themed(name, widget_type, fields, with_title):
    parts = [obj("Background", rect((0, 0), (1, 1), (-40, -40)), [img(color="#ffffffff")]),
             picture(sprite="box_placeholder" + RU if widget_type.endswith("FragmentCardUI") else None)]
    if with_title:
        parts.append(title("inventory_card_title", "Item"))
    parts += [body(), obj("Quantity", rect((1, 1), (1, 1), (120, 56), (-80, -62)), [txt("", 32, "#4a3426ff", 5, True)])]
    fields = dict(fields, cardBody=M + "Body", quantityLabel=M + "Quantity", cardImage=M + "Image",
                  cardFrameImage=M + "Frame", cardBackgroundImage=M + "Background", themes=THEMES)
    return reward_card(name, widget_type, fields, parts)
write(themed("InventoryCard", "Zeph.InventoryCardUI", {"cardTitle": M + "Title"}, True))
write(themed("GachaponFragmentCard", "Zeph.GachaponFragmentCardUI", {}, False))

write(reward_card("ParagonShardCard", "Zeph.ParagonShardCardUI", {
    "shardImage": M + "Image", "descriptionLabel": M + "Body", "amountLabel": M + "Amount"}, [
    picture(sprite="shard_placeholder" + RU), body(), obj("Amount", rect((0, 1), (1, 1), (-50, 70), (0, -62)), [txt("", 38, "#4a3426ff", 4, True)])]))

write(reward_card("ParagonCard", "Zeph.ParagonCardUI", {
    "fullParagonImage": M + "Image", "titleLabel": M + "Title", "descriptionLabel": M + "Body",
    "paragonPlaceholderSprite": "shard_placeholder" + RU}, [
    picture(size=(290, 330), pos=(0, 10)), obj("Title", rect((0, 1), (1, 1), (-50, 70), (0, -62)), [txt("", 34, "#4a3426ff", 4, True)]), body()]))

write(reward_card("DeckSlotCard", "Zeph.DeckSlotCardUI", {"amountLabel": M + "Amount"}, [
    title("currency_deckslot", "Deck slot"), picture(sprite="deck_slot" + RU), body("Amount")]))

# The pools of the reward cards, made in a scene the first time it needs a reward card.
POOLS = [("CurrencyCardPool", "CurrencyCard"), ("InventoryCardPool", "InventoryCard"), ("GachaponFragmentCardPool", "GachaponFragmentCard"),
         ("ParagonCardShardPool", "ParagonShardCard"), ("ParagonCardPool", "ParagonCard"), ("DeckSlotCardPool", "DeckSlotCard")]
write(obj("RewardCardPools", fill(), [{"type": p, "fields": {"prefab": "UI/Rewards/" + t, "preloadPoolCount": 0}} for p, t in POOLS]))
