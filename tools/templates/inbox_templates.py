# Writes the inbox's templates (the inbox screen with its mail, inventory and calendar tabs, the
# list entries, the calendar's content view, days and their animation, the inventory popup)
# under data/Resources/UI/Inbox. Run from the repository root: python3 tools/templates/inbox_templates.py
import json, os, copy
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, nest, inert_img as img, txt, button, safe_offset, SAFE_TOP

I = '@Art/Inbox/InboxUI'
IT = '@Art/Inbox/Items'
CAL = '@Art/Inbox/Calendars'
RU = '@Art/Rewards/RewardUI'
INK = "#4a3426ff"
SOFT_INK = "#6a5444ff"
GOLD = "#ffd95aff"

def label_button(name, r, key, text, sprite="button_primary" + W, size=30, path=None, children=None):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))] + (children or []))
def badge(name, pos):
    return obj(name, rect((1, 1), (1, 1), (34, 34), pos), [img(color="#e8423cff")], [obj("Dot", rect((0, 0), (1, 1)), [txt("!", 24, bold=True)])], active=False)
def layout_element(height):
    return {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": float(height)}}
def vertical_list(spacing=12.0):
    return [{"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": spacing, "childAlignment": 1, "padding": [0, 0, 8, 8],
                                                                  "childControlWidth": False, "childControlHeight": True,
                                                                  "childForceExpandWidth": False, "childForceExpandHeight": False}},
            {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}]
def scroll_list(name, r, path, spacing=12.0):
    return obj(name, r, [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": path + "/Viewport/Content", "viewport": path + "/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), vertical_list(spacing))])])
write = kit.writer('Inbox')
def reward_widget(name, r, quantity=True):
    widget = json.load(open(R + 'UI/Rewards/RewardWidget.prefab.json'))
    if not quantity:   # the holder shows the count on a label of its own
        for comp in widget.get("components", []):
            comp.get("fields", {}).pop("quantityLabel", None)
        widget["children"] = [c for c in widget.get("children", []) if c["name"] != "Quantity"]
    return nest(widget, name, r)

LIST_W = 390

# ---- the mail entries ----
mail_row = obj("MailListEntry", rect((0.5, 1), (0.5, 1), (LIST_W, 132)), [
    img("panel" + W, typ=1, raycast=True), button(""), layout_element(132),
    {"type": "Zeph.MailItemEntry", "fields": {
        "titleLabel": "Title", "dateSentLabel": "Date", "expDateLabel": "Expires", "unreadRoot": "Unread", "readRoot": "Read",
        "selectedRoot": "Selected", "entryButton": "", "expirationDateColor": SOFT_INK, "inminentExpirationDateColor": "#c0392bff"}}], [
    obj("Selected", rect((0, 0), (1, 1), (10, 10)), [img("button_primary" + W, typ=1, color="#ffffff88")], active=False),
    obj("Unread", rect((0, 0.5), (0, 0.5), (76, 76), (52, 4)), [img("envelope" + I, extra={"preserveAspect": True})]),
    obj("Read", rect((0, 0.5), (0, 0.5), (76, 76), (52, 4)), [img("envelope_open" + I, extra={"preserveAspect": True})], active=False),
    obj("Title", rect((0, 1), (1, 1), (-120, 48), (46, -34)), [txt("", 26, INK, 3, True)]),
    obj("Date", rect((0, 0), (0.55, 0), (-80, 36), (50, 30)), [txt("", 20, SOFT_INK, 3)]),
    obj("Expires", rect((0.5, 0), (1, 0), (-24, 36), (-8, 30)), [txt("", 20, SOFT_INK, 5, True)]),
])
# The root's own press: the entry button is the row itself.
mail_row["components"][1]["fields"]["targetGraphic"] = ""
write(mail_row)

link_button = obj("MailLinkButton", rect((0.5, 1), (0.5, 1), (420, 70)), [
    img("button_secondary" + W, typ=1, raycast=True), button(""), layout_element(70),
    {"type": "Zeph.MailLinkButtonWidget", "fields": {"button": ""}}], [
    obj("Label", rect((0, 0), (1, 1), (-20, -8)), [txt("", 26, bold=True)])])
write(link_button)

# `base` is the view's path from the screen's root, where its references start.
def mail_view(name, r, base):
    p = base + name
    return obj(name, r, [img("panel" + W, typ=1),
        {"type": "Zeph.MailItemEntry", "fields": {
            "titleLabel": p + "/Title", "bodyLabel": p + "/Body", "dateSentLabel": p + "/Date", "expDateLabel": p + "/Expires",
            "headerImage": p + "/Header", "footerImage": p + "/Footer",
            "rewardPrefab": "UI/Rewards/RewardWidget", "rewardContainer": p + "/Rewards",
            "deleteButtonRoot": p + "/Delete", "claimButtonRoot": p + "/Claim",
            "deleteButton": p + "/Delete", "claimButton": p + "/Claim",
            "customActionButtonPrefab": "UI/Inbox/MailLinkButton", "customActionButtonContainer": p + "/Links",
            "expirationDateColor": SOFT_INK, "inminentExpirationDateColor": "#c0392bff"}}], [
        obj("Title", rect((0, 1), (1, 1), (-40, 70), (0, -50)), [txt("", 34, INK, 4, True)]),
        obj("Date", rect((0, 1), (0.5, 1), (-30, 40), (10, -105)), [txt("", 22, SOFT_INK, 3)]),
        obj("Expires", rect((0.5, 1), (1, 1), (-30, 40), (-10, -105)), [txt("", 22, SOFT_INK, 5, True)]),
        obj("Header", rect((0.5, 1), (0.5, 1), (520, 180), (0, -220)), [img(color="#ffffffff", extra={"preserveAspect": True}), layout_element(180)], active=False),
        obj("Body", rect((0, 0), (1, 1), (-50, -620), (0, 60)), [txt("", 26, INK, 0)]),
        obj("Footer", rect((0.5, 0), (0.5, 0), (520, 120), (0, 420)), [img(color="#ffffffff", extra={"preserveAspect": True}), layout_element(120)], active=False),
        obj("Rewards", rect((0, 0), (1, 0), (-40, 130), (0, 330)), [
            {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 10.0, "childAlignment": 4, "childControlWidth": False,
                                                                    "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
        obj("Links", rect((0.5, 0), (0.5, 0), (440, 160), (0, 200)), [
            {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 8.0, "childAlignment": 7, "childControlWidth": False,
                                                                  "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
        label_button("Delete", rect((0, 0), (0, 0), (240, 90), (150, 70)), "mail_delete", "Delete", "button_secondary" + W, path=p + "/Delete"),
        label_button("Claim", rect((1, 0), (1, 0), (240, 90), (-150, 70)), "mail_claim", "Claim", path=p + "/Claim"),
    ])

# ---- the inventory entries ----
def item_row(name, component, extra_fields, amount_key=None):
    fields = {"highlight": "Selected", "entryButton": "", "itemName": "Name", "itemAmount": "Amount", "itemIcon": "Icon"}
    fields.update(extra_fields)
    return obj(name, rect((0.5, 1), (0.5, 1), (LIST_W, 132)), [
        img("panel" + W, typ=1, raycast=True), {"type": "Engine.UI.Button", "fields": {"targetGraphic": ""}}, layout_element(132),
        {"type": component, "fields": fields}], [
        obj("Selected", rect((0, 0), (1, 1), (10, 10)), [img("button_primary" + W, typ=1, color="#ffffff88")], active=False),
        obj("Icon", rect((0, 0.5), (0, 0.5), (96, 96), (62, 0)), [img("fragment_placeholder" + RU, extra={"preserveAspect": True})]),
        obj("Name", rect((0, 1), (1, 1), (-140, 50), (60, -40)), [txt("", 26, INK, 3, True)]),
        obj("Amount", rect((0, 0), (1, 0), (-140, 40), (60, 34)), [txt("", 22, SOFT_INK, 3)]),
    ])
write(item_row("InventoryListEntry", "Zeph.InventoryEntry", {}))
write(item_row("FragmentListEntry", "Zeph.InventoryGachaponFragmentEntry", {}))

def item_view(name, r, base, fragment=False):
    p = base + name + "/"
    fields = {"itemName": p + "Name", "itemAmount": p + "Amount", "itemDescription": p + "Description", "itemIcon": p + "Icon", "claimButton": p + "Use"}
    if fragment:
        fields["canUsObj"] = p + "Use/Ready"
        component = "Zeph.InventoryGachaponFragmentEntry"
        use = label_button("Use", rect((0.5, 0), (0.5, 0), (360, 110), (0, 120)), "inventory_exchange", "Exchange", path=p + "Use",
                           children=[obj("Ready", rect((1, 1), (1, 1), (40, 40), (-14, -14)), [img(color="#5ac85aff")], active=False)])
    else:
        fields.update({"buttonText": p + "Use/Label", "offlineIcon": p + "Use/Offline", "particleSource": p + "Icon"})
        component = "Zeph.InventoryEntry"
        use = label_button("Use", rect((0.5, 0), (0.5, 0), (360, 110), (0, 120)), "inventory_use", "Use", path=p + "Use",
                           children=[obj("Offline", rect((0.5, 0.5), (0.5, 0.5), (64, 64)), [img("offline" + I, extra={"preserveAspect": True})], active=False)])
    return obj(name, r, [img("panel" + W, typ=1), {"type": component, "fields": fields}], [
        obj("Icon", rect((0.5, 1), (0.5, 1), (220, 220), (0, -170)), [img("fragment_placeholder" + RU, extra={"preserveAspect": True})]),
        obj("Name", rect((0, 1), (1, 1), (-40, 70), (0, -330)), [txt("", 36, INK, 4, True)]),
        obj("Amount", rect((0, 1), (1, 1), (-40, 50), (0, -390)), [txt("", 28, SOFT_INK, 4, True)]),
        obj("Description", rect((0, 0), (1, 1), (-60, -700), (0, -80)), [txt("", 26, INK, 1)], active=False),
        use,
    ])

# ---- the calendars ----
day = obj("CalendarDay", rect((0.5, 0.5), (0.5, 0.5), (200, 236)), [
    img("calendar_day" + CAL, typ=1, raycast=True), button(""),
    {"type": "Zeph.DailyRewardEntry", "fields": {
        "rewardWidget": "Reward", "amount": "Amount", "nextReward": "Next", "completed": "Completed", "failed": "Failed", "button": "",
        "controllerPath": "UI/Inbox/CalendarDay"}}], [
    obj("Next", rect((0, 0), (1, 1), (16, 16)), [img("day_glow" + CAL, typ=1)], active=False),
    reward_widget("Reward", rect((0.5, 1), (0.5, 1), (104, 124), (0, -90)), quantity=False),
    obj("Amount", rect((0, 0), (1, 0), (-16, 44), (0, 36)), [txt("", 28, INK, 4, True)]),
    obj("Completed", rect((0.5, 0.5), (0.5, 0.5), (150, 150), (0, 10)), [img("stamp" + CAL, extra={"preserveAspect": True})], active=False),
    obj("Failed", rect((0.5, 0.5), (0.5, 0.5), (150, 150), (0, 10)), [img("cross" + CAL, extra={"preserveAspect": True})], active=False),
])
write(day)
controller = {"defaultState": "Idle",
              "states": [{"name": "Idle", "duration": 1.0, "loop": True},
                         {"name": "Claim", "duration": 0.6, "events": [{"time": 0.25, "function": "ShowCompleted"}, {"time": 0.5, "function": "DisableAnimator"}]},
                         {"name": "Claimed", "duration": 1.0, "loop": True}],
              "transitions": [{"from": "Any", "to": "Claim", "trigger": "RewardAnim"}, {"from": "Claim", "to": "Claimed"}]}
json.dump(controller, open(R + 'UI/Inbox/CalendarDay.controller.json', 'w'), indent=1)

content = obj("CalendarReward", rect((0, 0), (1, 1)), [
    {"type": "Zeph.WelcomeRewardContent", "fields": {
        "content": "Days/Viewport/Content", "rewardEntry": "UI/Inbox/CalendarDay", "errorLabel": "Message", "claimText": "Claim/Label",
        "rewardTimer": "Timer", "endDateTimer": "Ends/Text", "endDateObj": "Ends", "claimButton": "Claim", "tvIcon": "Claim/Tv",
        "scrollRect": "Days"}}], [
    obj("Days", rect((0, 0), (1, 1), (-20, -300), (0, 60)), [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": "Days/Viewport/Content", "viewport": "Days/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.GridLayoutGroup", "fields": {"cellSize": [200, 236], "spacing": [18, 18], "childAlignment": 1, "constraint": 1,
                                                                  "constraintCount": 4, "padding": [0, 0, 10, 10]}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])]),
    obj("Timer", rect((0, 1), (1, 1), (-40, 50), (0, -40)), [txt("", 30, GOLD, 4, True)], active=False),
    obj("Ends", rect((0, 1), (1, 1), (-40, 44), (0, -90)), [], [obj("Text", rect((0, 0), (1, 1)), [txt("", 24, "#ffffffff", 4)])], active=False),
    obj("Message", rect((0.5, 0.5), (0.5, 0.5), (700, 120)), [txt("", 34, "#ffffffff", 4, True)], active=False),
    label_button("Claim", rect((0.5, 0), (0.5, 0), (360, 110), (0, 70)), "ui_claim", "Claim", path="Claim",
                 children=[obj("Tv", rect((0, 0.5), (0, 0.5), (56, 56), (48, 0)), [img("tv" + CAL, extra={"preserveAspect": True})], active=False)]),
])
write(content)

calendar_row = obj("CalendarListEntry", rect((0.5, 0.5), (0.5, 0.5), (300, 170)), [
    img("panel" + W, typ=1, raycast=True), button(""), {"type": "Engine.UI.CanvasGroup", "fields": {}},
    {"type": "Zeph.DailyListEntry", "fields": {
        "backgroundImage": "Background", "iconImage": "Icon", "notificationObj": "Badge", "titleLabel": "Title", "descLabel": "Description",
        "selectedBorder": "Selected", "canvasGroup": "", "entryButton": ""}}], [
    obj("Background", rect((0, 0), (1, 1), (-12, -12)), [img("calendar_bg" + CAL, typ=1)]),
    obj("Selected", rect((0, 0), (1, 1), (12, 12)), [img("button_primary" + W, typ=1, color="#ffffffaa")], active=False),
    obj("Icon", rect((0, 0.5), (0, 0.5), (90, 90), (60, 10)), [img("calendar_icon" + CAL, extra={"preserveAspect": True})]),
    obj("Title", rect((0, 1), (1, 1), (-120, 50), (50, -40)), [txt("", 24, INK, 3, True)]),
    obj("Description", rect((0, 0), (1, 0), (-120, 80), (50, 50)), [txt("", 18, SOFT_INK, 0)]),
    badge("Badge", (-10, -10)),
])
write(calendar_row)

# ---- the inbox screen ----
TABS = [("Mail", "inbox_tab_mail", "Mail", "MailBadge"), ("Items", "inbox_tab_items", "Items", "ItemsBadge"), ("Daily", "inbox_tab_daily", "Daily", "DailyBadge")]
tabs = []
for i, (name, key, text, badge_name) in enumerate(TABS):
    tabs.append(obj(name + "Tab", rect((0, 0), (0, 0), (310, 100), (160 + 330 * i, 55)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name + "Tab")], [
        obj("Highlight", rect((0, 0), (1, 1), (8, 8)), [img("button_primary" + W, typ=1), {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.0, "blocksRaycasts": False}}]),
        obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, 34, bold=True)),
        badge(badge_name, (-8, -8))]))
mail_tab = obj("MailTab", rect((0, 0), (1, 1)), [], [
    obj("SubTitle", rect((0, 1), (1, 1), (-40, 50), (0, -35)), [txt("", 28, "#ffffffff", 3, True)]),
    scroll_list("List", rect((0, 0), (0.42, 1), (-10, -90), (0, -45)), "Panel/MailTab/List"),
    mail_view("View", rect((0.43, 0), (1, 1), (-20, -20)), "Panel/MailTab/"),
    obj("Placeholder", rect((0.43, 0.5), (1, 0.5), (-60, 200)), [txt("", 30, INK, 4, True)]),
])
inventory_tab = obj("ItemsTab", rect((0, 0), (1, 1)), [], [
    scroll_list("List", rect((0, 0), (0.42, 1), (-10, -20)), "Panel/ItemsTab/List"),
    item_view("ItemView", rect((0.43, 0), (1, 1), (-20, -20)), "Panel/ItemsTab/"),
    item_view("FragmentView", rect((0.43, 0), (1, 1), (-20, -20)), "Panel/ItemsTab/", fragment=True),
    obj("Placeholder", rect((0.43, 0), (1, 1), (-20, -20)), [img("panel" + W, typ=1)], [
        obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (200, 200), (0, 140)), [img("gift" + I, extra={"preserveAspect": True})]),
        obj("Label", rect((0, 0.5), (1, 0.5), (-60, 160), (0, -80)), [txt("", 30, INK, 4, True)])]),
])
daily_tab = obj("DailyTab", rect((0, 0), (1, 1)), [], [
    obj("Background", rect((0, 0), (1, 1), (-10, -230), (0, -110)), [img("calendar_weekly" + CAL, typ=1, color="#ffffffff")]),
    obj("List", rect((0, 1), (1, 1), (-20, 190), (0, -100)), [
        {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 20.0, "childAlignment": 4, "childControlWidth": False,
                                                                "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
    obj("Content", rect((0, 0), (1, 1), (-10, -230), (0, -110))),
    obj("Error", rect((0.5, 0.5), (0.5, 0.5), (820, 160), (0, -60)), [txt("", 34, "#ffffffff", 4, True)], active=False),
])
screen = obj("ui_mail_and_inventory_screen", rect((0, 0), (1, 1)), [
    img(color="#140f1ee8", raycast=True),
    {"type": "Zeph.MailAndInventoryScreen", "fields": {
        "activeTabCanvasGroups": ["Tabs/MailTab/Highlight", "Tabs/ItemsTab/Highlight", "Tabs/DailyTab/Highlight"],
        "activeTabRoots": ["Panel/MailTab", "Panel/ItemsTab", "Panel/DailyTab"],
        "tabButtons": ["Tabs/MailTab", "Tabs/ItemsTab", "Tabs/DailyTab"],
        "mailNotification": "Tabs/MailTab/MailBadge", "inventoryNotification": "Tabs/ItemsTab/ItemsBadge", "calendarNotification": "Tabs/DailyTab/DailyBadge",
        "mailListItemPrefab": "UI/Inbox/MailListEntry", "mailListContainer": "Panel/MailTab/List/Viewport/Content",
        "mailViewItem": "Panel/MailTab/View", "mailViewPlaceholderLabel": "Panel/MailTab/Placeholder", "mailSubTitleLabel": "Panel/MailTab/SubTitle",
        "inventoryListItemPrefab": "UI/Inbox/InventoryListEntry", "gachaponFragmentListItemPrefab": "UI/Inbox/FragmentListEntry",
        "inventoryListContainer": "Panel/ItemsTab/List/Viewport/Content",
        "inventoryViewItem": "Panel/ItemsTab/ItemView", "gachaponFragmentViewItem": "Panel/ItemsTab/FragmentView",
        "inventoryViewPlaceholderLabel": "Panel/ItemsTab/Placeholder/Label", "inventoryPlaceholderRoot": "Panel/ItemsTab/Placeholder",
        "welcomeListContainer": "Panel/DailyTab/List", "welcomeListEntry": "UI/Inbox/CalendarListEntry",
        "welcomeContentContainer": "Panel/DailyTab/Content", "errorLabel": "Panel/DailyTab/Error", "contentBg": "Panel/DailyTab/Background",
        "rewardContentFolder": "UI/Inbox/",
        "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Title", rect((0, 1), (1, 1), (-300, 100), (0, -255)), ltxt("inbox_title", "Inbox", 60, GOLD, bold=True) + [safe_offset(SAFE_TOP)]),
    obj("Close", rect((1, 1), (1, 1), (110, 110), (-90, -255)), [img("button_secondary" + W, typ=1, raycast=True), button("Close"), safe_offset(SAFE_TOP)],
        [obj("Label", rect((0, 0), (1, 1)), [txt("X", 44, bold=True)])]),
    obj("Tabs", rect((0, 1), (1, 1), (-60, 110), (0, -375)), [safe_offset(SAFE_TOP)], tabs),
    obj("Panel", rect((0, 0), (1, 1), (-60, -800), (0, -40)), [img("panel_dark" + W, typ=1), safe_offset(SAFE_TOP)], [mail_tab, inventory_tab, daily_tab]),
])
write(screen)

# ---- the stand-alone inventory popup ----
popup = obj("ui_inventory_popup", rect((0.5, 0.5), (0.5, 0.5), (940, 1300)), [
    img("panel" + W, typ=1, raycast=True),
    {"type": "Zeph.InventoryPopup", "fields": {
        "inventoryEntry": "UI/Inbox/InventoryListEntry", "itemContent": "List/Viewport/Content", "itemIcon": "Icon", "itemText": "Name",
        "inventoryDescription": "Description", "useButton": "Use", "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Header", rect((0, 1), (1, 1), (-36, 96), (0, -66)), [img("panel_dark" + W, typ=1)],
        [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt("inventory_title", "Items", 40, bold=True))]),
    scroll_list("List", rect((0, 0), (0.46, 1), (-20, -300), (10, -10)), "List"),
    obj("Icon", rect((0.73, 1), (0.73, 1), (200, 200), (0, -260)), [img("gift" + I, extra={"preserveAspect": True})]),
    obj("Name", rect((0.47, 1), (1, 1), (-30, 60), (0, -400)), [txt("", 32, INK, 4, True)]),
    obj("Description", rect((0.47, 0), (1, 1), (-40, -700), (0, 20)), [txt("", 24, INK, 1)]),
    label_button("Use", rect((0.73, 0), (0.73, 0), (300, 100), (0, 170)), "inventory_use", "Use", path="Use"),
    label_button("Close", rect((0.5, 0), (0.5, 0), (300, 100), (0, 60)), "ui_close", "Close", "button_secondary" + W, path="Close"),
])
write(popup)
