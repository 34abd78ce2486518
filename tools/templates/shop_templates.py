# Writes the shop templates (the shop screen with its page tabs, the shop tile, the purchase
# confirmation popup and the gachapon odds disclosure with its group and row) under
# data/Resources/UI/Shop. Run from the repository root: python3 tools/templates/shop_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, inert_img as img, txt, button, safe_offset

CUR = '@Art/Icons/Currencies'
PAGES = [("featured", "shop_tab_featured", "Featured", "Soft"), ("boxes", "shop_tab_boxes", "Boxes", "Soft"),
         ("deals", "shop_tab_deals", "Deals", "Soft"), ("currency", "shop_tab_currency", "Gems", "Hard")]

def label_button(name, r, key, text, sprite="button_primary" + W, size=34, path=None):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))])
write = kit.writer('Shop')

def cost(path):
    return {"type": "Pemble.Unity.UI.VuCostComponent", "fields": {"costLabel": path + "/Amount", "currencyIcon": path + "/Icon"}}
def cost_children():
    return [obj("Icon", rect((0, 0.5), (0, 0.5), (52, 52), (40, 0)), [img("coin" + CUR, extra={"preserveAspect": True})]),
            obj("Amount", rect((0, 0), (1, 1), (-80, 0), (34, 0)), [txt("", 28, "#ffffffff", 4, True)])]

def tile_fields(kind, prefix=""):
    p = prefix
    return {"type": kind, "fields": {
        "canvasGroup": p[:-1] if p else None, "backgroundImage": p + "Background", "titleLabel": p + "Title",
        "descriptionLabel": p + "Description", "costComponent": p + "Buy", "purchaseButton": p + "Buy",
        "flagRoot": p + "Flag", "flagText": p + "Flag/Text", "saleBubbleRoot": p + "Sale", "saleBubbleLabel": p + "Sale/Text",
        "soldOutRoot": p + "SoldOut", "expirationLabel": p + "Expiration"}}

def tile_children(prefix=""):
    return [
        obj("Background", rect((0, 0), (1, 1)), [img("panel_dark" + W, typ=1)]),
        obj("Title", rect((0, 1), (1, 1), (-30, 80), (0, -56)), [txt("", 34, "#ffd95aff", 4, True)]),
        obj("Art", rect((0.5, 0.5), (0.5, 0.5), (200, 200), (0, 40)), [img("box_placeholder@Art/Rewards/RewardUI", extra={"preserveAspect": True})]),
        obj("Description", rect((0, 0), (1, 0), (-30, 80), (0, 180)), [txt("", 24, "#e8e0ffff")]),
        obj("Expiration", rect((0, 0), (1, 0), (-30, 40), (0, 140)), [txt("", 22, "#ffe9b0ff")]),
        obj("Buy", rect((0.5, 0), (0.5, 0), (300, 96), (0, 70)), [img("button_primary" + W, typ=1, raycast=True), button(prefix + "Buy"), cost(prefix + "Buy")], cost_children()),
        obj("Flag", rect((0, 1), (0, 1), (150, 48), (85, -20)), [img("button_secondary" + W, typ=1)], [obj("Text", rect((0, 0), (1, 1)), [txt("", 22, bold=True)])], active=False),
        obj("Sale", rect((1, 1), (1, 1), (120, 60), (-50, -20)), [img("button_secondary" + W, typ=1)], [obj("Text", rect((0, 0), (1, 1)), [txt("", 22, bold=True)])], active=False),
        obj("SoldOut", rect((0, 0.5), (1, 0.5), (0, 90)), [img(color="#000000aa")], [obj("Text", rect((0, 0), (1, 1)), ltxt("shop_sold_out", "Sold out", 40, bold=True))], active=False),
    ]

# ---- the tile ----
tile = obj("ShopItemEntry", rect((0.5, 0.5), (0.5, 0.5), (460, 640)), [
    {"type": "Engine.UI.CanvasGroup", "fields": {}},
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 460, "preferredHeight": 640}},
    dict(tile_fields("Zeph.ShopItemEntry"), fields={k: v for k, v in tile_fields("Zeph.ShopItemEntry")["fields"].items() if v is not None})],
    tile_children())
write(tile)

# ---- the shop screen ----
# The screen sits between the base screen's bars: page tabs on top, the strip of tiles below.
tab_w = 1000 // len(PAGES)
tabs = []
for i, (name, key, text, _) in enumerate(PAGES):
    x = -500 + tab_w * i + tab_w // 2
    tabs.append(obj(name, rect((0.5, 0.5), (0.5, 0.5), (tab_w - 16, 96), (x, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name)], [
        obj("Highlight", rect((0, 0), (1, 1)), [img("button_primary" + W, typ=1), {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.0, "blocksRaycasts": False}}]),
        obj("Label", rect((0, 0), (1, 1), (-12, -8)), ltxt(key, text, 30, bold=True))]))
screen = obj("ui_shop_screen", rect((0, 0), (1, 1)), [
    {"type": "Zeph.ShopScreen", "fields": {
        "categories": [{"name": n, "preferredCurrency": c, "tabCanvasGroup": "Tabs/%s/Highlight" % n, "button": "Tabs/" + n} for (n, _, _, c) in PAGES],
        "subLevelContainer": "Strip/Viewport/Content", "subLevelScrollRect": "Strip", "subLevelSpacer": "Strip/Viewport/Content/Spacer",
        "defaultTilePrefab": "UI/Shop/ShopItemEntry", "registerBackAction": True, "backAction": 1}}], [
    obj("Title", rect((0, 1), (1, 1), (-40, 100), (0, -420)), [safe_offset(1)] + ltxt("shop_title", "Shop", 56, "#ffd95aff", bold=True)),
    obj("Strip", rect((0, 0.5), (1, 0.5), (0, 700), (0, -170)), [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": "Strip/Viewport/Content", "viewport": "Strip/Viewport", "horizontal": True, "vertical": False, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
                {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 30.0, "childAlignment": 3, "padding": [40, 40, 0, 0],
                                                                        "childControlWidth": False, "childControlHeight": False,
                                                                        "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"horizontalFit": 2}}], [
                obj("Spacer", rect((0, 0.5), (0, 0.5), (0, 10)), [{"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 0}}])])])]),
    obj("Tabs", rect((0.5, 1), (0.5, 1), (1000, 110), (0, -530)), [safe_offset(1)], tabs),
])
write(screen)

# ---- the purchase confirmation ----
def popup_frame(name, size, comps, children, title_key=None, title=""):
    kids = []
    if title_key:
        kids.append(obj("Header", rect((0, 1), (1, 1), (-36, 96), (0, -66)), [img("panel_dark" + W, typ=1)],
                        [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt(title_key, title, 40, bold=True))]))
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), size), [img("panel" + W, typ=1, raycast=True)] + comps, kids + children)

def confirm_popup(name, kind="Zeph.ConfirmPurchasePopup", height=1240, extra_fields=None, extra_children=(), lift=None):
    lift = height - 1240 if lift is None else lift   # room added above the buttons for the extra rows
    tile = obj("Tile", rect((0.5, 1), (0.5, 1), (460, 640), (0, -460)), [{"type": "Engine.UI.CanvasGroup", "fields": {}}, tile_fields("Zeph.ConfirmShopItemEntry", "Tile/")], tile_children("Tile/"))
    tile["components"][1]["fields"] = {k: v for k, v in tile["components"][1]["fields"].items() if v is not None}
    tile["components"][1]["fields"].update({"wallet": "Wallet", "showOddsButtonRoot": "Odds"})
    wallet = obj("Wallet", rect((0.5, 1), (0.5, 1), (520, 60), (0, -830)), [{"type": "WalletWidget", "fields": {"walletEntries": [
        {"currency": c, "label": "Wallet/%s/Amount" % c, "currencyIcon": "Wallet/%s/Icon" % c} for c in ("Soft", "Hard")]}}], [
        obj(c, rect((i * 0.5, 0), (i * 0.5 + 0.5, 1)), [], [
            obj("Icon", rect((0, 0.5), (0, 0.5), (48, 48), (34, 0)), [img(icon + CUR, raycast=False, extra={"preserveAspect": True})]),
            obj("Amount", rect((0, 0), (1, 1), (-70, 0), (35, 0)), [txt("0", 30, "#4a3426ff", 3, True)])])
        for i, (c, icon) in enumerate((("Soft", "coin"), ("Hard", "gem")))])
    fields = {"shopItemEntry": "Tile", "buyButton": "Tile/Buy", "oddsButton": "Odds", "confirmTitleLabel": "Header/Title",
              "confirmDescriptionLabel": "Description", "backActionButton": "Close", "registerBackAction": True, "backAction": 1}
    fields.update(extra_fields or {})
    return popup_frame(name, (900, height), [{"type": kind, "fields": fields}], [
        tile, wallet,
        obj("Description", rect((0, 0), (1, 0), (-80, 90), (0, 300 + lift)), [txt("", 32, "#4a3426ff", 4, True)]),
        label_button("Odds", rect((0.5, 0), (0.5, 0), (300, 96), (-170, 120)), "shop_show_odds", "Odds", "button_secondary" + W),
        label_button("Close", rect((0.5, 0), (0.5, 0), (300, 96), (170, 120)), "shop_cancel", "Cancel", "button_secondary" + W),
    ] + list(extra_children), "shop_confirm_title", "Buy?")

write(confirm_popup("ui_confirm_purchase_popup"))
# A paragon skin: the same, with a look at the paragon wearing it.
write(confirm_popup("ui_paragon_skin_purchase_popup", height=1360, extra_fields={"paragonButton": "Paragon"}, extra_children=[
    label_button("Paragon", rect((0.5, 0), (0.5, 0), (400, 96), (0, 240)), "shop_view_paragon", "View paragon", "button_secondary" + W)]))
# Several at once: the quantity picker between the description and the buttons.
write(confirm_popup("ui_multi_confirm_purchase_popup", "Zeph.ConfirmMultiPurchasePopup", 1400,
    {"scalerText": "Quantity/Value", "incrementButton": "Quantity/Plus", "decrementButton": "Quantity/Minus", "purchaseLabel": "PurchaseLabel"}, [
    obj("Quantity", rect((0.5, 0), (0.5, 0), (520, 100), (0, 250)), [], [
        label_button("Minus", rect((0, 0.5), (0, 0.5), (110, 96), (55, 0)), "shop_quantity_less", "-", "button_secondary" + W, 48, "Quantity/Minus"),
        obj("Value", rect((0.5, 0.5), (0.5, 0.5), (240, 96)), [txt("1", 48, "#4a3426ff", 4, True)]),
        label_button("Plus", rect((1, 0.5), (1, 0.5), (110, 96), (-55, 0)), "shop_quantity_more", "+", "button_secondary" + W, 48, "Quantity/Plus")]),
    obj("PurchaseLabel", rect((0, 0), (1, 0), (-80, 60), (0, 340)), [txt("", 26, "#4a3426ff")])]))
# A pack shown as its cards: the card list under the tile, the balance and the time left.
write(confirm_popup("ui_cards_preview_popup", "CardsPreviewPopup", 1700,
    {"rolodex": "Cards", "timeLeftLabel": "TimeLeft", "walletObj": "Balance", "playerWalletLabel": "Balance/Amount", "playerWalletIcon": "Balance/Icon"}, [
    kit.nest(json.load(open(R + 'UI/Cards/ui_rolodex.prefab.json')), "Cards", rect((0, 1), (1, 1), (0, 440), (0, -1130))),
    obj("Balance", rect((1, 1), (1, 1), (220, 60), (-130, -66)), [], [
        obj("Icon", rect((0, 0.5), (0, 0.5), (48, 48), (30, 0)), [img("coin" + CUR, raycast=False, extra={"preserveAspect": True})]),
        obj("Amount", rect((0, 0), (1, 1), (-60, 0), (30, 0)), [txt("0", 28, "#ffffffff", 3, True)])], active=False),
    obj("TimeLeft", rect((0, 0), (1, 0), (-80, 44), (0, 230)), [txt("", 26, "#8a3b12ff")], active=False)], lift=0))

# ---- the odds disclosure: the popup, a group per pack, a row per rarity or card ----
row = obj("GachaponChanceItemEntry", rect((0, 1), (1, 1), (0, 56), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 56}},
    {"type": "Zeph.GachaponChanceItemEntry", "fields": {"itemNameLabel": "Name", "itemChanceLabel": "Chance", "oddRowImage": "Odd"}}], [
    obj("Odd", rect((0, 0), (1, 1)), [img(color="#00000022")], active=False),
    obj("Name", rect((0, 0), (0.7, 1), (-30, 0), (15, 0)), [txt("", 30, "#4a3426ff", 3)]),
    obj("Chance", rect((0.7, 0), (1, 1), (-30, 0), (-15, 0)), [txt("", 30, "#4a3426ff", 5, True)]),
])
write(row)
header = obj("GachaponConsequetivePullHeader", rect((0, 1), (1, 1), (0, 80), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 80}},
    {"type": "Zeph.GachaponConsequetivePullHeader", "fields": {"headerLabel": "Text", "emblemPrefab": "UI/Cards/ui_emblem_widget", "emblemContainer": "Emblem"}}], [
    obj("Text", rect((0, 0), (1, 1), (-110, 0), (40, 0)), [txt("", 28, "#8a3b12ff", 3, True)]),
    obj("Emblem", rect((0, 0.5), (0, 0.5), (64, 64), (45, 0))),
])
write(header)
group = obj("GachaponChanceGroupEntry", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
    {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 4.0, "childAlignment": 1, "padding": [0, 0, 0, 10],
                                                          "childControlWidth": True, "childControlHeight": True,
                                                          "childForceExpandWidth": True, "childForceExpandHeight": False}},
    {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}},
    {"type": "Zeph.GachaponChanceGroupEntry", "fields": {"groupNameLabel": "Name", "groupImage": "Name/Box", "chanceItemPrefab": "UI/Shop/GachaponChanceItemEntry",
                                                         "chanceItemContainer": "Rows", "nthPullHeaderPrefab": "UI/Shop/GachaponConsequetivePullHeader"}}], [
    obj("Name", rect((0, 1), (1, 1), (0, 70)), [{"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": 70}}] + ltxt("", "", 38, "#8a3b12ff", 4, True)[:1], [
        obj("Box", rect((0, 0.5), (0, 0.5), (60, 60), (40, 0)), [img("box_placeholder@Art/Rewards/RewardUI", extra={"preserveAspect": True})])]),
    obj("Rows", rect((0, 1), (1, 1)), [
        {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 0.0, "childAlignment": 1, "childControlWidth": True, "childControlHeight": True,
                                                              "childForceExpandWidth": True, "childForceExpandHeight": False}},
        {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}]),
])
write(group)
odds = popup_frame("ui_gachapon_odds_popup", (900, 1300), [
    {"type": "Zeph.GachaponOddsPopup", "fields": {"groupEntryPrefab": "UI/Shop/GachaponChanceGroupEntry", "groupEntryContainer": "List/Viewport/Content",
                                                  "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("List", rect((0, 0), (1, 1), (-60, -360), (0, 40)), [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": "List/Viewport/Content", "viewport": "List/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 20.0, "childAlignment": 1, "childControlWidth": True, "childControlHeight": True,
                                                                      "childForceExpandWidth": True, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])]),
    label_button("Close", rect((0.5, 0), (0.5, 0), (340, 100), (0, 90)), "shop_close", "Close", "button_secondary" + W),
], "gacha_odds_title", "Odds")
write(odds)

# ---- the energy refill popups: advert, refill item, instant refill tile ----
def option_row(name, y, icon, key, text, children):
    return obj(name, rect((0, 0.5), (1, 0.5), (-80, 180), (0, y)), [img("panel_dark" + W, typ=1)], [
        obj("Icon", rect((0, 0.5), (0, 0.5), (110, 110), (85, 0)), [img(icon, extra={"preserveAspect": True}, raycast=False)]),
        obj("Label", rect((0, 0.5), (0.55, 1), (-170, -10), (95, -5)), ltxt(key, text, 30, "#ffd95aff", 3, True))] + children)

def energy_popup(pvp):
    pid = "ui_pvp_ad_popup" if pvp else "ui_media_popup"
    icon = ("ticket" if pvp else "energy") + CUR
    fields = {"entry": "Advert", "refillEntry": "Refill", "timer": "Bar/Timer", "currentEnergy": "Bar/Amount", "fill": "Bar/Fill",
              "inventoryButton": "Item/Use", "howlerText": "Howler", "adEntryCanvasGroup": "Advert",
              "backActionButton": "Close", "registerBackAction": True, "backAction": 1}
    item_text = "Item/Amount"
    if pvp:
        fields.update({"amountOfTicket": item_text, "offlineObj": "Offline", "delayTimer": "Refill/Delay",
                       "purchaseButton": "Refill/Buy", "useInventoryItemButton": "Item/Use", "cantUseInventoryItemButton": "Item/CantUse",
                       "cantPurchaseButton": "Refill/CantBuy"})
    else:
        fields["amountOfBattery"] = item_text
    advert = option_row("Advert", 110, icon, "energy_popup_watch_advert", "Watch an advert", [
        obj("Remaining", rect((0, 0), (0.55, 0.5), (-170, -40), (95, 30)), [txt("", 24, "#e8e0ffff", 3)]),
        obj("Countdown", rect((0, 0), (0.55, 0.5), (-170, -50), (95, -10)), [txt("", 22, "#ffe9b0ff", 3)]),
        label_button("Watch", rect((1, 0.5), (1, 0.5), (280, 96), (-165, 0)), "energy_popup_watch", "Watch", path="Advert/Watch"),
        obj("Unavailable", rect((1, 0.5), (1, 0.5), (280, 96), (-165, 0)), [img("button_secondary" + W, typ=1, color="#ffffff88")],
            [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("energy_popup_no_advert", "No advert", 28, bold=True))], active=False)])
    advert["components"] += [{"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.0}},
                             {"type": "Zeph.AdEntry", "fields": {"adButton": "Advert/Watch", "adsRemaining": "Advert/Remaining", "timeTilRefresh": "Advert/Countdown",
                                                                 "canWatchRoot": "Advert/Watch", "cantWatchRoot": "Advert/Unavailable", "isPvpAdEntry": pvp}}]
    item = option_row("Item", -85, icon, "energy_popup_use_item", "Use a refill", [
        obj("Amount", rect((0, 0), (0.55, 0.5), (-170, 0), (95, 10)), [txt("", 24, "#e8e0ffff", 3)]),
        label_button("Use", rect((1, 0.5), (1, 0.5), (280, 96), (-165, 0)), "energy_popup_use", "Use", path="Item/Use")]
        + ([obj("CantUse", rect((1, 0.5), (1, 0.5), (280, 96), (-165, 0)), [img("button_secondary" + W, typ=1, color="#ffffff88")],
                [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("energy_popup_offline_short", "Offline", 28, bold=True))], active=False)] if pvp else []))
    refill = option_row("Refill", -280, "gem" + CUR, "energy_popup_buy_refill", "Instant refill", [
        obj("Title", rect((0, 0), (0.55, 0.5), (-170, 0), (95, 10)), [txt("", 24, "#e8e0ffff", 3)]),
        obj("Buy", rect((1, 0.5), (1, 0.5), (280, 96), (-165, 0)), [img("button_primary" + W, typ=1, raycast=True), button("Refill/Buy"), cost("Refill/Buy")], cost_children())]
        + ([obj("Delay", rect((1, 0.5), (1, 0.5), (280, 40), (-165, -70)), [txt("", 24, "#ffe9b0ff")], active=False),
            obj("CantBuy", rect((1, 0.5), (1, 0.5), (280, 96), (-165, 0)), [img("button_secondary" + W, typ=1, color="#ffffff88")],
                [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("energy_popup_offline_short", "Offline", 28, bold=True))], active=False)] if pvp else []))
    refill["components"] += [{"type": "Engine.UI.CanvasGroup", "fields": {}},
                             {"type": "Zeph.ShopItemEntry", "fields": {"canvasGroup": "Refill", "costComponent": "Refill/Buy", "purchaseButton": "Refill/Buy", "titleLabel": "Refill/Title"}}]
    children = [
        obj("Howler", rect((0, 1), (1, 1), (-80, 60), (0, -170)), [txt("", 30, "#4a3426ff", 4, True)]),
        obj("Bar", rect((0.5, 1), (0.5, 1), (640, 64), (0, -260)), [img("bar_back" + W, typ=1)], [
            obj("Fill", rect((0, 0), (1, 1), (-8, -8)), [img("bar_fill" + W, typ=3, raycast=False, extra={"fillMethod": 0, "fillAmount": 0.0})]),
            obj("Icon", rect((0, 0.5), (0, 0.5), (70, 70), (-10, 0)), [img(icon, raycast=False, extra={"preserveAspect": True})]),
            obj("Amount", rect((0, 0), (1, 1)), [txt("", 30, "#ffffffff", 4, True)]),
            obj("Timer", rect((1, 0.5), (1, 0.5), (140, 50), (90, 0)), [txt("", 26, "#4a3426ff", 3, True)])]),
        advert, item, refill,
        label_button("Close", rect((0.5, 0), (0.5, 0), (340, 100), (0, 90)), "shop_close", "Close", "button_secondary" + W),
    ]
    if pvp:
        children.insert(2, obj("Offline", rect((0, 1), (1, 1), (-80, 40), (0, -320)), ltxt("energy_popup_offline", "You are offline: adverts and refills need the internet", 22, "#b3261eff"), active=False))
    title_key, title = ("pvp_energy_popup_title", "Out of tickets?") if pvp else ("energy_popup_title", "Out of energy?")
    popup = popup_frame(pid, (900, 1100), [{"type": "Zeph.PVPAdPopup" if pvp else "Zeph.AdPopup", "fields": fields}], children, title_key, title)
    write(popup)

energy_popup(False)
energy_popup(True)
