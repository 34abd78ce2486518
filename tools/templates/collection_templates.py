# Writes the collection screen templates (the hub, the deck builder, the carousel entry and the
# team reputation entry) under data/Resources/UI/Collection.
# Run from the repository root: python3 tools/templates/collection_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, inert_img as img, txt, button, safe_offset, fill, load, SAFE_TOP, SAFE_BOTTOM

AREA = 'Collection'
CARD = (361.2517, 500)
CARD_SCALE = 0.56
ENTRY = (216, 292)

def label_button(name, r, key, text, path, sprite="button_primary" + W, size=34):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))])
write = kit.writer(AREA)

# ---- the hub ----
HUB_BUTTONS = [("DeckBuilder", "deckBuilderButton", "deck_options_deck_builder", "Edit deck"),
               ("DeckSlots", "deckSlotsButton", "deck_options_deck_slots", "Deck slots"),
               ("Paragons", "paragonButton", "deck_options_paragons", "Paragons"),
               ("Upgrade", "upgradeButton", "deck_options_fusion", "Fuse cards"),
               ("Retire", "retireButton", "deck_options_retire", "Retire cards"),
               ("Teams", "teamInfoButton", "deck_options_teams", "Teams"),
               ("Skills", "skillInfoButton", "deck_options_skills", "Skills")]
# The buttons that edit the collection are greyed and inert while the deck cannot be edited yet.
HUB_EDIT_LOCKED = ("DeckBuilder", "Upgrade", "Retire")
hub_fields = {"registerBackAction": True, "backAction": 1}
hub_children = []
for name, field, key, text in HUB_BUTTONS:
    hub_fields[field] = "Buttons/" + name
    entry = label_button(name, rect((0.5, 1), (0.5, 1), (760, 130)), key, text, "Buttons/" + name,
                         "button_primary" + W if name == "DeckBuilder" else "button_secondary" + W, 40)
    if name in HUB_EDIT_LOCKED:
        entry["components"].append({"type": "Zeph.TutorialContentLock", "fields": {
            "contentLock": "DeckOptionsEdit", "grayscaleGraphic": "Buttons/" + name, "selectable": "Buttons/" + name}})
    hub_children.append(entry)
hub = obj("ui_deck_options_screen", fill(), [{"type": "Zeph.DeckOptionsScreen", "fields": hub_fields}], [
    obj("Panel", rect((0.5, 0.5), (0.5, 0.5), (900, 1380), (0, -10)), [img("panel" + W, typ=1, raycast=True)], [
        obj("Header", rect((0, 1), (1, 1), (-36, 110), (0, -70)), [img("panel_dark" + W, typ=1)],
            [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt("deck_options_title", "Collection", 52, "#ffd95aff", bold=True))]),
    ]),
    obj("Buttons", rect((0.5, 0.5), (0.5, 0.5), (760, 1160), (0, -70)), [
        {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 26.0, "childAlignment": 1, "childControlWidth": False,
                                                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}],
        hub_children),
])
write(hub)

# ---- the carousel entry: one card, or a stack of two ----
def card_slot(name, offset):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), CARD, offset), [])
entry = obj("CardCarouselEntry", rect((0, 0.5), (0, 0.5), ENTRY, (0, 0), (0, 0.5)), [
    {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": ENTRY[0], "preferredHeight": ENTRY[1]}},
    {"type": "CardCarouselEntry", "fields": {"primaryCardContainer": "Cards/Primary", "secondaryCardContainers": ["Cards/Secondary"],
                                             "layoutElement": "", "elementWidths": [ENTRY[0], ENTRY[0] + 30]}}], [
    obj("Cards", rect((0.5, 0.5), (0.5, 0.5), (ENTRY[0], ENTRY[1])), [], [
        card_slot("Secondary", (18, -8)), card_slot("Primary", (0, 0))]),
])
entry["children"][0]["rectTransform"]["localScale"] = [CARD_SCALE, CARD_SCALE, 1]
del entry["components"][1]["fields"]["layoutElement"]
entry["components"][1]["fields"]["layoutElement"] = "."
write(entry)

# ---- one team skill the deck earns ----
rep = obj("DeckBuilderTeamRepEntry", rect((0, 0.5), (0, 0.5), (120, 120)), [
    {"type": "Engine.UI.CanvasGroup", "fields": {}},
    {"type": "DeckBuilderTeamRepEntry", "fields": {"teamIcon": "Icon", "amountText": "Amount"}}], [
    obj("Back", fill(), [img("panel_dark" + W, typ=1)]),
    obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (84, 84), (0, 8)), [img(extra={"preserveAspect": True})]),
    obj("Amount", rect((0, 0), (1, 0), (0, 40), (0, 22)), [txt("", 30, "#ffd95aff", bold=True)]),
])

# ---- the deck builder ----
def strip(name, y, height, drag):
    content = name + "/Viewport/Content"
    return obj(name, rect((0, 1), (1, 1), (-40, height), (0, y)), [
        img("panel_dark" + W, typ=1, color="#ffffffcc", raycast=True),
        {"type": "Engine.UI.ScrollRect", "fields": {"content": content, "viewport": name + "/Viewport", "horizontal": True, "vertical": False,
                                                    "movementType": 2, "inertia": True}}], [
        obj("Viewport", fill((24, 16)), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
                {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 10, "padding": [10, 10, 0, 0], "childAlignment": 3,
                                                                      "childControlWidth": True, "childControlHeight": False,
                                                                      "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"horizontalFit": 2}},
                {"type": "Zeph.CardCarousel", "fields": {"carouselEntryPrefab": "UI/Collection/CardCarouselEntry", "sortCards": True,
                                                         "stackFusableCards": False, "draggableCards": drag, "cardMode": 0}}])]),
    ]), content

paragon = kit.nest(load("UI/Cards/ui_paragon_widget"), "Paragon", rect((0, 1), (0, 1), (300, 380), (140, -300)))
paragon["rectTransform"]["localScale"] = [0.62, 0.62, 1]
deck_strip, deck_content = strip("DeckStrip", -690, 330, True)
inv_strip, inv_content = strip("InventoryStrip", -1300, 330, True)
REPS = 3
reps = []
for i in range(REPS):
    r = json.loads(json.dumps(rep))
    r["name"] = "Rep%d" % i
    r["rectTransform"] = rect((0, 0.5), (0, 0.5), (110, 110), (80 + i * 124, 0))
    for c in r["components"]:
        if c["type"] == "DeckBuilderTeamRepEntry":
            c["fields"] = {"teamIcon": "TeamRep/Rep%d/Icon" % i, "amountText": "TeamRep/Rep%d/Amount" % i}
    r["active"] = False
    reps.append(r)

builder = obj("ui_deck_builder_screen", fill(), [
    {"type": "Zeph.DeckBuilderScreen", "fields": {
        "registerBackAction": True, "backAction": 0,
        "closeButton": "Buttons/Save", "deckSlotsButton": "Buttons/DeckSlots", "paragonButton": "ParagonButton",
        "fusionButton": "Buttons/Fusion", "retireButton": "Buttons/Retire", "filterButton": "InventoryHeader/Filter",
        "shortenNameplate": "TeamRep/ShortPlate", "normalNameplate": "TeamRep/NormalPlate",
        "cardSelectionContent": inv_content, "deckContent": deck_content,
        "amountOfCardsInDeck": "DeckHeader/Count", "amountOfCardsInInventory": "InventoryHeader/Count",
        "deckPowerLabel": "Header/Power/Text", "deckPowerObj": "Header/Power", "paragonWidget": "Paragon",
        "deckCarousel": deck_content, "inventoryCarousel": inv_content,
        "deckSwitcher": "Buttons/DeckSlots", "fusableCardIndicators": ["Buttons/Fusion/Indicator"],
        "availableFusionsLabel": "Buttons/Fusion/Count",
        "teamRepEntries": ["TeamRep/Rep%d" % i for i in range(REPS)]}},
    ], [
    obj("Backdrop", fill(), [img(color="#1b1430ff", raycast=True)]),
    obj("CardPool", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (-4000, 0)), [
        {"type": "CardPool", "fields": {"prefab": "UI/Cards/ui_card_widget"}}]),
    obj("Header", rect((0, 1), (1, 1), (-40, 240), (0, -300)), [img("panel" + W, typ=1)], [
        obj("Title", rect((0, 1), (1, 1), (-300, 80), (120, -60)), ltxt("deck_builder_title", "Deck builder", 48, "#4a3426ff", bold=True)),
        obj("Power", rect((0, 0), (1, 0), (-300, 70), (120, 60)), [], [
            obj("Caption", rect((0, 0), (0.5, 1)), ltxt("deck_builder_deck_power", "Deck power", 32, "#4a3426ff", 5)),
            obj("Text", rect((0.5, 0), (1, 1), (-20, 0), (10, 0)), [txt("0", 40, "#4a3426ff", 3, True)])]),
    ]),
    paragon,
    obj("ParagonButton", rect((0, 1), (0, 1), (200, 240), (140, -300)), [img(color="#00000001", raycast=True), button("ParagonButton")]),
    obj("DeckHeader", rect((0, 1), (1, 1), (-40, 60), (0, -485)), [], [
        obj("Caption", rect((0, 0), (0.5, 1), (-20, 0), (10, 0)), ltxt("deck_builder_deck", "Deck", 36, align=3, bold=True)),
        obj("Count", rect((0.5, 0), (1, 1), (-20, 0), (-10, 0)), [txt("", 32, "#ffd95aff", 5, True)])]),
    deck_strip,
    obj("TeamRep", rect((0, 1), (1, 1), (-40, 130), (0, -935)), [], [
        obj("NormalPlate", rect((0, 0.5), (0, 0.5), (0, 0)), []),
        obj("ShortPlate", rect((0, 0.5), (0, 0.5), (0, 0)), [], active=False),
        obj("Caption", rect((1, 0.5), (1, 0.5), (560, 110), (-290, 0)), ltxt("deck_builder_team_skills", "Team skills of the deck", 30, "#d8d0e8ff", 5)),
    ] + reps),
    obj("InventoryHeader", rect((0, 1), (1, 1), (-40, 90), (0, -1065)), [], [
        obj("Caption", rect((0, 0), (0.35, 1), (-20, 0), (10, 0)), ltxt("deck_builder_collection", "Collection", 36, align=3, bold=True)),
        obj("Count", rect((0.35, 0), (0.72, 1), (-10, 0)), [txt("", 30, "#ffd95aff", 4, True)]),
        label_button("Filter", rect((0.74, 0.08), (1, 0.92)), "deck_builder_filter", "Filter", "InventoryHeader/Filter", "button_secondary" + W, 30)]),
    inv_strip,
    obj("Buttons", rect((0, 0), (1, 0), (-40, 130), (0, 300)), [safe_offset(SAFE_BOTTOM)], [
        label_button("DeckSlots", rect((0, 0), (0.24, 1), (-12, 0)), "deck_builder_deck_slots", "Decks", "Buttons/DeckSlots", "button_secondary" + W, 30),
        obj("Fusion", rect((0.25, 0), (0.49, 1), (-12, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Buttons/Fusion")], [
            obj("Indicator", rect((0, 0.5), (0, 0.5), (44, 44), (40, 0)), [img("button_primary" + W, typ=1)]),
            obj("Label", rect((0, 0.45), (1, 1), (-70, 0), (24, 0)), ltxt("deck_builder_fuse", "Fuse", 30, bold=True)),
            obj("Count", rect((0, 0), (1, 0.5), (-70, 0), (24, 4)), [txt("", 24, "#ffd95aff")])]),
        label_button("Retire", rect((0.5, 0), (0.74, 1), (-12, 0)), "deck_builder_retire", "Retire", "Buttons/Retire", "button_secondary" + W, 30),
        label_button("Save", rect((0.75, 0), (1, 1), (-12, 0)), "deck_builder_save", "Save", "Buttons/Save", "button_primary" + W, 34),
    ]),
    obj("DraggingCardRoot", fill(), []),
])
write(builder)

# ---- the deck slots and one slot ----
def popup_frame(name, size, comps, children, title_key, title):
    title_comps = ltxt(title_key, title, 44, "#ffd95aff", bold=True) if title_key else [txt(title, 44, "#ffd95aff", bold=True)]
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), size), [img("panel" + W, typ=1, raycast=True)] + comps, [
        obj("Header", rect((0, 1), (1, 1), (-36, 100), (0, -66)), [img("panel_dark" + W, typ=1)],
            [obj("Title", rect((0, 0), (1, 1), (-32, -8)), title_comps)])] + children)

slots = popup_frame("ui_deck_selection_popup", (960, 1500), [
    {"type": "Engine.UI.ToggleGroup", "fields": {"allowSwitchOff": True}},
    {"type": "Zeph.DeckSelectionPopup", "fields": {"deckContent": "Slots", "deckSelectionObj": "UI/Collection/DeckSelectionEntry",
                                                   "defendDeckToggle": ".", "registerBackAction": True, "backAction": 1,
                                                   "backActionButton": "Close"}}], [
    obj("Slots", rect((0.5, 1), (0.5, 1), (900, 1200), (0, -730)), [
        {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 16.0, "childAlignment": 1, "childControlWidth": False,
                                                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 70)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
], "deck_selection_title", "Decks")
write(slots)

def small_button(name, r, key, text, sprite="button_secondary" + W):
    return label_button(name, r, key, text, name, sprite, 28)
slot = obj("DeckSelectionEntry", rect((0.5, 1), (0.5, 1), (880, 200)), [
    img("panel_dark" + W, typ=1),
    {"type": "Zeph.DeckSelectionEntry", "fields": {
        "selectedObj": "Selected", "equipObj": "Equip", "equippedObj": "Equipped", "createObj": "Create", "editObj": "Edit",
        "lockObj": "Lock", "deckPowerObj": "Power", "purchaseObj": "Purchase", "cardObj": "CardBack", "purchaseLabel": "PurchaseLabel",
        "deckID": "Name", "deckPowerLabel": "Power/Text", "availableDeckLabel": "Available", "amountOfCardsInDeck": "Count",
        "cost": "Purchase/Cost", "defendToggle": "Defend", "equipButton": "Equip", "createButton": "Create", "editButton": "Edit",
        "purchaseButton": "Purchase"}}], [
    obj("Selected", rect((0, 0), (0, 1), (12, 0), (6, 0)), [img(color="#ffd95aff")], active=False),
    obj("CardBack", rect((0, 0.5), (0, 0.5), (110, 160), (80, 0)), [img("button_primary" + W, typ=1)]),
    obj("Name", rect((0, 1), (0, 1), (400, 60), (360, -45)), [txt("", 34, "#ffffffff", 3, True)]),
    obj("Count", rect((0, 1), (0, 1), (400, 50), (360, -100)), [txt("", 26, "#d8d0e8ff", 3)]),
    obj("Power", rect((0, 0), (0, 0), (400, 50), (360, 40)), [], [
        obj("Caption", rect((0, 0), (0.5, 1)), ltxt("deck_builder_deck_power", "Deck power", 26, "#d8d0e8ff", 3)),
        obj("Text", rect((0.5, 0), (1, 1)), [txt("0", 30, "#ffd95aff", 3, True)])]),
    obj("Available", rect((0, 0.5), (0, 0.5), (440, 80), (380, 0)), [txt("", 32, "#d8d0e8ff", 3, True)], active=False),
    small_button("Equip", rect((1, 1), (1, 1), (200, 80), (-120, -55)), "deck_selection_equip", "Equip", "button_primary" + W),
    obj("Equipped", rect((1, 1), (1, 1), (200, 80), (-120, -55)), ltxt("deck_selection_equipped", "Equipped", 28, "#ffd95aff", bold=True), active=False),
    small_button("Edit", rect((1, 0), (1, 0), (200, 70), (-120, 50)), "deck_selection_rename", "Rename"),
    small_button("Create", rect((1, 0.5), (1, 0.5), (240, 100), (-140, 0)), "deck_selection_create", "Create", "button_primary" + W),
    obj("Defend", rect((1, 0), (1, 0), (210, 70), (-350, 50)), [img(color="#00000001", raycast=True),
        {"type": "Engine.UI.Toggle", "fields": {"targetGraphic": "Defend", "graphic": "Defend/Box/Check", "isOn": False}}], [
        obj("Box", rect((0, 0.5), (0, 0.5), (50, 50), (30, 0)), [img("bar_back" + W, typ=1)], [
            obj("Check", rect((0.5, 0.5), (0.5, 0.5), (34, 34)), [img("bar_fill" + W, typ=1)])]),
        obj("Label", rect((0, 0), (1, 1), (-70, 0), (35, 0)), ltxt("deck_selection_defend", "Defends", 26, align=3))]),
    obj("Lock", fill(), [img(color="#00000099")], [
        obj("Text", rect((0, 0.5), (0.6, 0.5), (0, 80)), ltxt("deck_selection_locked", "Locked slot", 32, "#d8d0e8ff", bold=True))], active=False),
    obj("PurchaseLabel", rect((0.6, 0.5), (0.6, 0.5), (0, 0)), [], active=False),
    obj("Purchase", rect((1, 0.5), (1, 0.5), (260, 100), (-150, 0)), [img("button_primary" + W, typ=1, raycast=True), button("Purchase")], [
        obj("Label", rect((0, 0.5), (1, 1), (-20, 0)), ltxt("deck_selection_buy_slot", "Buy slot", 28, bold=True)),
        obj("Cost", rect((0, 0), (1, 0.5), (-20, 0)), [txt("", 24, "#ffffffff")])], active=False),
])
write(slot)

# ---- the deck name ----
name_popup = popup_frame("ui_deck_name_edit_popup", (820, 560), [
    {"type": "EditDeckNamePopup", "fields": {"nameInputField": "Field", "confirmButton": "Confirm", "registerBackAction": True,
                                             "backAction": 1, "backActionButton": "Cancel"}}], [
    obj("Field", rect((0.5, 0.5), (0.5, 0.5), (680, 110), (0, 40)), [img("bar_back" + W, typ=1, raycast=True),
        {"type": "Engine.UI.InputField", "fields": {"textComponent": "Field/Text", "placeholder": "Field/Placeholder", "characterLimit": 16}}], [
        obj("Placeholder", rect((0, 0), (1, 1), (-40, -10)), ltxt("deck_name_placeholder", "Deck name", 38, "#8a8098ff", 3)),
        obj("Text", rect((0, 0), (1, 1), (-40, -10)), [txt("", 40, "#ffffffff", 3, True)])]),
    label_button("Cancel", rect((0.5, 0), (0.5, 0), (300, 100), (-170, 80)), "ui_cancel", "Cancel", "Cancel", "button_secondary" + W, 32),
    label_button("Confirm", rect((0.5, 0), (0.5, 0), (300, 100), (170, 80)), "deck_name_confirm", "Confirm", "Confirm", "button_primary" + W, 32),
], "deck_name_title", "Name your deck")
write(name_popup)

# ---- card details ----
def stat(name, x, key, text, colour):
    return obj(name, rect((0.5, 0), (0.5, 0), (200, 120), (x, 0)), [img("panel_dark" + W, typ=1)], [
        obj("Caption", rect((0, 0.55), (1, 1)), ltxt(key, text, 24, "#d8d0e8ff")),
        obj("Value", rect((0, 0), (1, 0.6)), [txt("0", 44, colour, bold=True)])])
# A kit template nested at `path` (parent path and its own name): every reference of its
# components, in lists and records too, becomes a path from the outer template's root.
def nest_at(path, template, r):
    names = {c["name"] for c in template.get("children", [])}
    def move(value):
        if isinstance(value, str):
            return path + "/" + value if value.split("/")[0] in names else value
        if isinstance(value, list):
            return [move(v) for v in value]
        if isinstance(value, dict):
            return {k: move(v) for k, v in value.items()}
        return value
    def walk(node):
        for comp in node.get("components", []):
            comp["fields"] = move(comp.get("fields", {}))
        for child in node.get("children", []):
            walk(child)
    walk(template)
    template["name"] = path.split("/")[-1]
    template["rectTransform"] = r
    return template
SKILL_SLOTS = 3
skill_rows = [nest_at("Skills/Skill%d" % i, load("UI/Cards/ui_skill_widget"), rect((0.5, 1), (0.5, 1), (720, 150))) for i in range(SKILL_SLOTS)]
emblem = nest_at("Info/Emblem", load("UI/Cards/ui_emblem_widget"), rect((1, 0.5), (1, 0.5), (200, 240), (-250, 0)))
emblem["rectTransform"]["localScale"] = [0.7, 0.7, 1]
details = popup_frame("ui_card_details_popup", (1000, 1840), [
    {"type": "CardDetailsPopup", "fields": {
        "cardNameLabel": "Header/Title", "rarityLabel": "Info/Rarity", "teamLabel": "Info/Team", "cardFusionAndUpgradeLabel": "Info/Level",
        "attackLabel": "Stats/Attack/Value", "healthLabel": "Stats/Health/Value", "delayLabel": "Stats/Delay/Value",
        "upgradeAndFusionLabel": "Upgrade/Upgrade/Label", "upgradeCostLabel": "Upgrade/Upgrade/Cost", "fusionAvailableLabel": "FusionHint/Text",
        "cardImage": "Info/Art/Image", "cornerIcon": "Info/TeamIcon", "emblemWidget": "Info/Emblem",
        "skillWidgets": ["Skills/Skill%d" % i for i in range(SKILL_SLOTS)], "cardUIContainer": "Card", "upgradeParticles": "Card/Effect",
        "nextArrow": "Next", "previousArrow": "Previous", "nextCardButton": "Next", "previousCardButton": "Previous",
        "fusionLabelObj": "FusionHint", "tunaWallet": "Upgrade/Wallet", "rightUpgradeObject": "Upgrade",
        "upgradeButton": "Upgrade/Upgrade", "fusionButton": "Upgrade/Fuse", "teamSkillButton": "Info/TeamIcon", "fullArtButton": "Info/Art",
        "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    obj("Card", rect((0, 1), (0, 1), (361.2517, 500), (250, -390)), [], [
        obj("Effect", rect((0.5, 0.5), (0.5, 0.5), (420, 560)), [img(color="#ffd95a40")], active=False)]),
    obj("Previous", rect((0, 1), (0, 1), (60, 160), (36, -390)), [img("button_secondary" + W, typ=1, raycast=True), button("Previous")],
        [obj("Label", fill(), [txt("<", 56, bold=True)])]),
    obj("Next", rect((0, 1), (0, 1), (60, 160), (464, -390)), [img("button_secondary" + W, typ=1, raycast=True), button("Next")],
        [obj("Label", fill(), [txt(">", 56, bold=True)])]),
    obj("Info", rect((0, 1), (0, 1), (470, 500), (745, -390)), [], [
        obj("TeamIcon", rect((0, 1), (0, 1), (110, 110), (60, -60)), [img(raycast=True, extra={"preserveAspect": True}), button("Info/TeamIcon")]),
        obj("Team", rect((0, 1), (1, 1), (-130, 50), (65, -35)), [txt("", 30, "#4a3426ff", 3, True)]),
        obj("Rarity", rect((0, 1), (1, 1), (-130, 50), (65, -85)), [txt("", 28, "#4a3426ff", 3)]),
        obj("Level", rect((0, 1), (1, 1), (0, 50), (0, -150)), [txt("", 28, "#4a3426ff", 3)]),
        emblem,
        obj("Art", rect((1, 0.5), (1, 0.5), (190, 190), (-100, -20)), [img("panel_dark" + W, typ=1, raycast=True), button("Info/Art")], [
            obj("Image", fill((16, 16)), [img(raycast=False, extra={"preserveAspect": True})]),
            obj("Label", rect((0, 0), (1, 0), (0, 44), (0, -28)), ltxt("card_detail_full_art", "View art", 24, "#4a3426ff"))])]),
    obj("Stats", rect((0.5, 1), (0.5, 1), (900, 120), (0, -720)), [], [
        stat("Attack", -230, "card_detail_attack", "Attack", "#ffffffff"),
        stat("Health", 0, "card_detail_health", "Health", "#ffffffff"),
        stat("Delay", 230, "card_detail_delay", "Delay", "#ffffffff")]),
    obj("Skills", rect((0.5, 1), (0.5, 1), (720, 470), (0, -1085)), [
        {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 10.0, "childAlignment": 1, "childControlWidth": False,
                                                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}],
        skill_rows),
    obj("FusionHint", rect((0, 1), (1, 1), (-80, 70), (0, -1355)), [], [obj("Text", fill(), [txt("", 28, "#4a3426ff")])], active=False),
    obj("Upgrade", rect((0, 0), (1, 0), (-80, 240), (0, 330)), [], [
        obj("Wallet", rect((0, 1), (1, 1), (0, 60), (0, -30)), [], [
            obj("Text", fill(), ltxt("card_detail_wallet", "Upgrade with your tuna", 28, "#4a3426ff"))]),
        obj("Upgrade", rect((0.5, 0), (0.5, 0), (480, 150), (0, 80)), [img("button_primary" + W, typ=1, raycast=True), button("Upgrade/Upgrade")], [
            obj("Label", rect((0, 0.45), (1, 1), (-20, 0)), [txt("", 36, bold=True)]),
            obj("Cost", rect((0, 0), (1, 0.5), (-20, 0)), [txt("", 30, "#ffffffff")])]),
        label_button("Fuse", rect((0.5, 0), (0.5, 0), (480, 150), (0, 80)), "card_detail_fuse", "Fuse", "Upgrade/Fuse", "button_primary" + W, 36)]),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 90)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
], None, "")
write(details)

# ---- the filter popup and its toggles ----
def filter_toggle(name):
    return obj(name, rect((0, 1), (0, 1), (120, 120)), [img("panel_dark" + W, typ=1, raycast=True),
        {"type": "Engine.UI.Toggle", "fields": {"targetGraphic": ".", "graphic": "On", "isOn": False}},
        {"type": "Zeph.FilterToggle", "fields": {"icon": "Icon", "toggle": "."}}], [
        obj("On", fill(), [img("bar_fill" + W, typ=1, color="#ffd95a99")]),
        obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (88, 88)), [img(extra={"preserveAspect": True})])])
write(filter_toggle("TeamFilterToggle"))
write(filter_toggle("SkillFilterToggle"))
def grid(name, y, height):
    return obj(name, rect((0.5, 1), (0.5, 1), (880, height), (0, y)), [
        {"type": "Engine.UI.GridLayoutGroup", "fields": {"cellSize": [120, 120], "spacing": [14, 14], "constraint": 1, "constraintCount": 6}}])
filters = popup_frame("ui_filter_popup", (980, 1640), [
    {"type": "Zeph.FilterPopup", "fields": {
        "teamFilterPrefab": "UI/Collection/TeamFilterToggle", "skillFilterPrefab": "UI/Collection/SkillFilterToggle",
        "teamContent": "Teams", "skillContent": "Skills", "modeToggle": "Mode", "modeOnRoot": "Mode/Any", "modeOffRoot": "Mode/All",
        "acceptButton": "Accept", "registerBackAction": True, "backAction": 1, "backActionButton": "Cancel"}}], [
    obj("TeamsCaption", rect((0, 1), (1, 1), (-80, 60), (0, -160)), ltxt("filter_teams", "Teams", 34, "#4a3426ff", 3, True)),
    grid("Teams", -330, 270),
    obj("SkillsCaption", rect((0, 1), (1, 1), (-80, 60), (0, -510)), ltxt("filter_skills", "Skills", 34, "#4a3426ff", 3, True)),
    grid("Skills", -900, 700),
    obj("Mode", rect((0.5, 0), (0.5, 0), (600, 90), (0, 240)), [img("button_secondary" + W, typ=1, raycast=True),
        {"type": "Engine.UI.Toggle", "fields": {"targetGraphic": "Mode", "isOn": True}}], [
        obj("Any", fill(), ltxt("filter_mode_any", "Cards with any choice", 30, bold=True)),
        obj("All", fill(), ltxt("filter_mode_all", "Cards with every choice", 30, bold=True), active=False)]),
    label_button("Cancel", rect((0.5, 0), (0.5, 0), (300, 100), (-170, 90)), "ui_cancel", "Cancel", "Cancel", "button_secondary" + W, 32),
    label_button("Accept", rect((0.5, 0), (0.5, 0), (300, 100), (170, 90)), "filter_accept", "Show", "Accept", "button_primary" + W, 32),
], "filter_title", "Filter cards")
write(filters)

# ---- the retire screen ----
TABS = [("All", "retire_tab_all", "All"), ("Inventory", "retire_tab_inventory", "Spare"), ("Deck", "retire_tab_deck", "In decks")]
retire_inv, retire_inv_content = strip("InventoryStrip", -745, 330, True)
retire_pile, retire_pile_content = strip("PileStrip", -1240, 330, True)
tab_objs = []
for i, (name, key, text) in enumerate(TABS):
    tab_objs.append(obj(name, rect((i / 3.0, 0), ((i + 1) / 3.0, 1), (-12, 0)), [img("button_secondary" + W, typ=1, raycast=True), button("Tabs/" + name)], [
        obj("Bar", rect((0, 0), (1, 0), (-20, 8), (0, 6)), [img("bar_fill" + W, typ=1)]),
        obj("Caption", rect((0, 0.4), (1, 1), (-10, 0)), ltxt(key, text, 28, bold=True)),
        obj("Count", rect((0, 0), (1, 0.45), (-10, 0)), [txt("0", 26, "#ffd95aff")])]))
retire = obj("ui_disenchant_screen", fill(), [
    {"type": "Zeph.DisenchantScreen", "fields": {
        "registerBackAction": True, "backAction": 1, "backActionButton": "Buttons/Close",
        "inventoryCarousel": retire_inv_content, "retireCarousel": retire_pile_content,
        "retireButton": "Buttons/Retire", "addAllButton": "InventoryHeader/AddAll", "clearButton": "PileHeader/Clear",
        "filterButton": "InventoryHeader/Filter",
        "currentUpgradeCurrencyLabel": "Header/Before", "upgradeCurrencyAfterLabel": "Header/After", "upgradeCurrencyDeltaLabel": "Header/Delta",
        "cardsSelectedForRetirementLabel": "PileHeader/Count", "filterHeaderLabel": "InventoryHeader/Count",
        "retireInstructionsLabel": "PileStrip/Hint",
        "tabHexagons": ["Tabs/%s" % t[0] for t in TABS], "tabBars": ["Tabs/%s/Bar" % t[0] for t in TABS],
        "tabLabels": ["Tabs/%s/Count" % t[0] for t in TABS], "tabButtons": ["Tabs/%s" % t[0] for t in TABS],
        "defaultTabFilter": 1}}], [
    obj("Backdrop", fill(), [img(color="#1b1430ff", raycast=True)]),
    obj("CardPool", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (-4000, 0)), [{"type": "CardPool", "fields": {"prefab": "UI/Cards/ui_card_widget"}}]),
    obj("Header", rect((0, 1), (1, 1), (-40, 200), (0, -280)), [img("panel" + W, typ=1)], [
        obj("Title", rect((0, 1), (1, 1), (-40, 70), (0, -45)), ltxt("retire_title", "Retire cards", 44, "#4a3426ff", bold=True)),
        obj("Before", rect((0, 0), (0.33, 0.6), (-10, 0)), [txt("", 28, "#4a3426ff")]),
        obj("Delta", rect((0.33, 0), (0.66, 0.6), (-10, 0)), [txt("", 28, "#3a8a2aff", bold=True)]),
        obj("After", rect((0.66, 0), (1, 0.6), (-10, 0)), [txt("", 28, "#4a3426ff")])]),
    obj("Tabs", rect((0, 1), (1, 1), (-40, 100), (0, -430)), [], tab_objs),
    obj("InventoryHeader", rect((0, 1), (1, 1), (-40, 80), (0, -530)), [], [
        obj("Count", rect((0, 0), (0.5, 1), (-20, 0), (10, 0)), [txt("", 28, "#ffd95aff", 3, True)]),
        label_button("AddAll", rect((0.52, 0.05), (0.75, 0.95)), "retire_add_all", "Add all", "InventoryHeader/AddAll", "button_secondary" + W, 26),
        label_button("Filter", rect((0.77, 0.05), (1, 0.95)), "deck_builder_filter", "Filter", "InventoryHeader/Filter", "button_secondary" + W, 26)]),
    retire_inv,
    obj("PileHeader", rect((0, 1), (1, 1), (-40, 80), (0, -1025)), [], [
        obj("Caption", rect((0, 0), (0.4, 1), (-20, 0), (10, 0)), ltxt("retire_pile", "To retire", 34, align=3, bold=True)),
        obj("Count", rect((0.4, 0), (0.72, 1), (-10, 0)), [txt("", 28, "#ffd95aff", 4, True)]),
        label_button("Clear", rect((0.75, 0.05), (1, 0.95)), "retire_clear", "Clear", "PileHeader/Clear", "button_secondary" + W, 26)]),
    retire_pile,
    obj("Buttons", rect((0, 0), (1, 0), (-40, 130), (0, 300)), [safe_offset(SAFE_BOTTOM)], [
        label_button("Close", rect((0, 0), (0.3, 1), (-12, 0)), "ui_close", "Close", "Buttons/Close", "button_secondary" + W, 30),
        label_button("Retire", rect((0.6, 0), (1, 1), (-12, 0)), "retire_confirm", "Retire", "Buttons/Retire", "button_primary" + W, 34)]),
    obj("DraggingCardRoot", fill(), []),
])
hint = obj("Hint", fill((60, 40)), ltxt("retire_instructions", "Drag cards here, or tap them, to retire them for tuna.", 30, "#d8d0e8ff"))
retire["children"][7]["children"].append(hint)
write(retire)

# ---- the paragon popups ----
# A scrolling column of team proficiency entries.
def team_list(name, path, r):
    return obj(name, r, [img(color="#00000001", raycast=True),
        {"type": "Engine.UI.ScrollRect", "fields": {"content": path + "/Viewport/Content", "viewport": path + "/Viewport", "horizontal": False,
                                                    "vertical": True, "movementType": 2, "inertia": True}}], [
        obj("Viewport", fill(), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 8.0, "childAlignment": 1, "childControlWidth": False,
                                                                      "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])])
battle = popup_frame("ui_paragon_battle_popup", (900, 1300), [
    {"type": "Zeph.ParagonBattlePopup", "fields": {
        "proficiencyPrefab": "UI/Collection/ParagonTeamProficiencyEntry", "profContent": "Teams/Viewport/Content",
        "paragonTeamProficiencyScrollRect": "Teams", "catName": "Header/Title", "shardAmountText": "Top/Shards/Text", "healthText": "Health/Value",
        "levelText": "Top/Level/Value", "paragonTokenSlider": "Top/Shards", "paragonShard": "Top/ShardIcon", "paragonImage": "Art",
        "topArea": "Top", "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    obj("Art", rect((0.5, 1), (0.5, 1), (400, 400), (0, -360)), [img(extra={"preserveAspect": True})]),
    obj("Top", rect((0, 1), (1, 1), (-80, 110), (0, -640)), [], [
        obj("Level", rect((0, 0), (0.3, 1)), [img("panel_dark" + W, typ=1)], [
            obj("Caption", rect((0, 0.55), (1, 1)), ltxt("paragon_level", "Level", 24, "#d8d0e8ff")),
            obj("Value", rect((0, 0), (1, 0.6)), [txt("0", 40, "#ffd95aff", bold=True)])]),
        obj("ShardIcon", rect((0.32, 0.5), (0.32, 0.5), (80, 80), (40, 0)), [img(extra={"preserveAspect": True})]),
        obj("Shards", rect((0.45, 0.2), (1, 0.8)), [img("bar_back" + W, typ=1),
            {"type": "Engine.UI.Slider", "fields": {"fillRect": "Top/Shards/Fill", "minValue": 0, "maxValue": 1, "interactable": False}}], [
            obj("Fill", rect((0, 0), (1, 1)), [img("bar_fill" + W, typ=1)]),
            obj("Text", fill(), [txt("", 26, "#ffffffff", bold=True)])])]),
    obj("Health", rect((0.5, 1), (0.5, 1), (300, 120), (0, -780)), [img("panel_dark" + W, typ=1)], [
        obj("Caption", rect((0, 0.55), (1, 1)), ltxt("card_detail_health", "Health", 24, "#d8d0e8ff")),
        obj("Value", rect((0, 0), (1, 0.6)), [txt("0", 44, "#ffffffff", bold=True)])]),
    team_list("Teams", "Teams", rect((0.5, 0), (0.5, 0), (860, 260), (0, 290))),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 90)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
], None, "")
write(battle)

# The paragon book and the paragon information screen: the battle popup's card of one paragon,
# with its team reputations and their team skills.
for name in ("ui_paragon_book_popup", "ui_paragon_info_screen"):
    book = json.loads(json.dumps(battle))
    book["name"] = name
    for comp in book["components"]:
        if comp["type"] == "Zeph.ParagonBattlePopup": comp["type"] = "Zeph.ParagonBookPopup"
    write(book)

# The reputation steps of a paragon's card teams and what each unlocks.
reputation = popup_frame("ui_reputation_info_popup", (900, 1300), [
    {"type": "Zeph.ReputationInfoPopup", "fields": {"titleText": "Header/Title", "stepsText": "Steps/Text",
                                                   "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    obj("Steps", rect((0, 0), (1, 1), (-80, -340), (0, 10)), [img("panel_dark" + W, typ=1)], [
        obj("Text", rect((0, 0), (1, 1), (-40, -40)), [txt("", 21, "#ffffffff", 0)])]),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 90)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
], None, "")
write(reputation)

levelup_widget = kit.nest(load("UI/Cards/ui_paragon_widget"), "Widget", rect((0.5, 1), (0.5, 1), (300, 380), (0, -420)))
levelup = popup_frame("ui_paragon_level_unlock_popup", (820, 1100), [
    {"type": "Zeph.ParagonLevelUpUnlockPopup", "fields": {
        "levelText": "Level/Value", "paragonName": "Name", "unlockOrHeroLabel": "Header/Title", "paragonImage": "Art",
        "sparkles": "Sparkles", "paragonWidget": "Widget", "battlePopupButton": "Details",
        "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    obj("Sparkles", rect((0.5, 1), (0.5, 1), (600, 500), (0, -420)), [img(color="#ffd95a55")], active=False),
    obj("Art", rect((0.5, 1), (0.5, 1), (420, 420), (0, -420)), [img(extra={"preserveAspect": True})], active=False),
    levelup_widget,
    obj("Name", rect((0, 1), (1, 1), (-80, 70), (0, -680)), [txt("", 40, "#4a3426ff", bold=True)]),
    obj("Level", rect((0.5, 1), (0.5, 1), (260, 110), (0, -790)), [img("panel_dark" + W, typ=1)], [
        obj("Caption", rect((0, 0.55), (1, 1)), ltxt("paragon_level", "Level", 24, "#d8d0e8ff")),
        obj("Value", rect((0, 0), (1, 0.6)), [txt("0", 40, "#ffd95aff", bold=True)])]),
    label_button("Details", rect((0.5, 0), (0.5, 0), (300, 100), (-165, 80)), "paragon_details", "Details", "Details", "button_primary" + W, 32),
    label_button("Close", rect((0.5, 0), (0.5, 0), (300, 100), (165, 80)), "ui_close", "Close", "Close", "button_secondary" + W, 32),
], None, "")
write(levelup)

# ---- the skill glossary ----
def glossary_list(name, prefix=""):
    return obj(name, rect((0, 0), (1, 1), (-60, -330), (0, -40)), [img(color="#00000001", raycast=True),
        {"type": "Engine.UI.ScrollRect", "fields": {"content": prefix + name + "/Viewport/Content", "viewport": prefix + name + "/Viewport", "horizontal": False,
                                                    "vertical": True, "movementType": 2, "inertia": True}}], [
        obj("Viewport", fill(), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 12.0, "childAlignment": 1, "childControlWidth": False,
                                                                      "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])])
skill_screen = obj("ui_skill_info_screen", fill(), [
    {"type": "Zeph.SkillInfoScreen", "fields": {"skillObj": "UI/Cards/ui_skill_widget", "content": "Panel/List/Viewport/Content",
                                                "registerBackAction": True, "backAction": 1, "backActionButton": "Panel/Close"}}], [
    obj("Backdrop", fill(), [img(color="#1b1430ff", raycast=True)]),
    obj("Panel", rect((0, 0), (1, 1), (-40, -560), (0, 0)), [img("panel" + W, typ=1, raycast=True)], [
        obj("Header", rect((0, 1), (1, 1), (-36, 100), (0, -66)), [img("panel_dark" + W, typ=1)],
            [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt("skill_info_title", "Skills", 44, "#ffd95aff", bold=True))]),
        glossary_list("List", "Panel/"),
        label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 80)), "ui_close", "Close", "Panel/Close", "button_secondary" + W, 34)]),
])
write(skill_screen)
skill_popup = popup_frame("ui_skill_info_popup", (980, 1500), [
    {"type": "Zeph.SkillInfoPopup", "fields": {"skillObj": "UI/Cards/ui_skill_widget", "content": "List/Viewport/Content",
                                               "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    glossary_list("List"),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 80)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
], "skill_info_title", "Skills")
write(skill_popup)

# ---- the paragon screen ----
paragon_entry = obj("ParagonEntry", rect((0, 0.5), (0, 0.5), (180, 180)), [
    {"type": "Zeph.ParagonEntry", "fields": {"catImage": "Portrait", "bgBorder": "", "chosenBorder": "Chosen", "lockedObject": "Lock", "button": "",
                                              "detailsButton": "Details"}},
    img("panel_dark" + W, typ=1, raycast=True), button("")], [
    obj("Portrait", fill((16, 16)), [img(extra={"preserveAspect": True})]),
    obj("Chosen", rect((0.5, 0), (0.5, 0), (150, 36), (0, 18)), [img("button_primary" + W, typ=1)],
        [obj("Label", fill(), ltxt("paragon_in_use", "In use", 22, bold=True))], active=False),
    obj("Lock", fill(), [img(color="#00000099")], [obj("Label", fill(), ltxt("paragon_locked", "Locked", 26, "#d8d0e8ff", bold=True))]),
    obj("Details", rect((1, 1), (1, 1), (54, 54), (-27, -27)), [img("button_secondary" + W, typ=1, raycast=True), button("Details")],
        [obj("Label", fill(), [txt("i", 32, bold=True)])]),
])
write(paragon_entry)

def stat(name, r, key, text, value="0"):
    return obj(name, r, [img("panel_dark" + W, typ=1)], [
        obj("Caption", rect((0, 0.55), (1, 1)), ltxt(key, text, 24, "#d8d0e8ff")),
        obj("Value", rect((0, 0), (1, 0.6)), [txt(value, 40, "#ffd95aff", bold=True)])])

def skin_column(name):
    return obj(name, fill(), [{"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 10.0, "childAlignment": 1, "childControlWidth": False,
                                                                               "childControlHeight": False, "childForceExpandWidth": False,
                                                                               "childForceExpandHeight": False}}])

def arrow(name, r, label):
    return obj(name, r, [img("button_secondary" + W, typ=1, raycast=True), button("Panel/Detail/Level/" + name)],
               [obj("Label", fill(), [txt(label, 44, bold=True)])])

paragon_screen = obj("ui_paragon_screen", fill(), [
    {"type": "Zeph.ParagonInfoScreen", "fields": {
        "paragonEntriesPrefab": "UI/Collection/ParagonEntry", "paragonSelectContent": "Panel/Portraits/Viewport/Content",
        "tokenSlider": "Panel/Detail/Shards", "tokenAmount": "Panel/Detail/Shards/Text", "shardImage": "Panel/Detail/ShardIcon",
        "paragonLevel": "Panel/Detail/Owned/Value", "paragonLvl": "Panel/Detail/Level/Text", "healthValueText": "Panel/Detail/Health/Value",
        "paragonName": "Panel/Detail/Name", "paragonImage": "Panel/Detail/Art", "lockHex": "Panel/Detail/OwnedLock",
        "lockedObject": "Panel/Detail/Locked", "selectObject": "Panel/Detail/Select/Marker", "selectButton": "Panel/Detail/Select",
        "paragonSelectedObject": "Panel/Detail/InUse", "increaseArrow": "Panel/Detail/Level/Next", "decreaseArrow": "Panel/Detail/Level/Last",
        "nextLevelButton": "Panel/Detail/Level/Next", "lastLevelButton": "Panel/Detail/Level/Last", "editDeckButton": "Panel/EditDeck",
        "activeTabPrefab": "UI/Collection/ParagonSkinTabActive", "inactiveTabPrefab": "UI/Collection/ParagonSkinTabInactive",
        "activeTabContainer": "Panel/Detail/Skins/Active", "inactiveTabContainer": "Panel/Detail/Skins/Inactive",
        "paragonTeamProficiencyPrefab": "UI/Collection/ParagonTeamProficiencyEntry",
        "paragonTeamProficiencyContainer": "Panel/Detail/Teams/Viewport/Content", "paragonTeamProficiencyScrollRect": "Panel/Detail/Teams",
        "reputationButton": "Panel/Detail/Reputation",
        "baseGlow": "Panel/Detail/Glow", "baseGlowNormal": "#ffd95966", "baseGlowSelected": "#ffe68aff",
        "baseGlow_base": "Panel/Detail/GlowBase", "baseGlow_baseNormal": "#9a6bff4d", "baseGlow_baseSelected": "#c9a8ffe6",
        "registerBackAction": True, "backAction": 1, "backActionButton": "Panel/Close"}}], [
    obj("Backdrop", fill(), [img(color="#1b1430ff", raycast=True)]),
    obj("Panel", rect((0, 0), (1, 1), (-40, -360), (0, 0)), [img("panel" + W, typ=1, raycast=True)], [
        obj("Header", rect((0, 1), (1, 1), (-36, 100), (0, -66)), [img("panel_dark" + W, typ=1)],
            [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt("paragon_screen_title", "Paragons", 44, "#ffd95aff", bold=True))]),
        obj("Portraits", rect((0, 1), (1, 1), (-40, 220), (0, -240)), [
            img("panel_dark" + W, typ=1, color="#ffffffcc", raycast=True),
            {"type": "Engine.UI.ScrollRect", "fields": {"content": "Panel/Portraits/Viewport/Content", "viewport": "Panel/Portraits/Viewport",
                                                        "horizontal": True, "vertical": False, "movementType": 2, "inertia": True}}], [
            obj("Viewport", fill((24, 16)), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
                obj("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
                    {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 14, "padding": [10, 10, 0, 0], "childAlignment": 3,
                                                                          "childControlWidth": False, "childControlHeight": False,
                                                                          "childForceExpandWidth": False, "childForceExpandHeight": False}},
                    {"type": "Engine.UI.ContentSizeFitter", "fields": {"horizontalFit": 2}}])])]),
        obj("Detail", rect((0, 0), (1, 1), (-40, -520), (0, -100)), [], [
            obj("Name", rect((0, 1), (1, 1), (0, 70), (0, -40)), [txt("", 46, "#3a2a55ff", bold=True)]),
            obj("GlowBase", rect((0.5, 1), (0.5, 1), (560, 560), (0, -290)), [img("glow@Art/Rewards/RewardUI", color="#9a6bff4d")]),
            obj("Glow", rect((0.5, 1), (0.5, 1), (460, 460), (0, -290)), [img("glow@Art/Rewards/RewardUI", color="#ffd95966")]),
            obj("Art", rect((0.5, 1), (0.5, 1), (420, 420), (0, -290)), [img(extra={"preserveAspect": True})]),
            obj("Skins", rect((1, 1), (1, 1), (110, 420), (-90, -290)), [], [skin_column("Inactive"), skin_column("Active")]),
            obj("Locked", rect((0.5, 1), (0.5, 1), (300, 80), (0, -470)), [img("panel_dark" + W, typ=1)], [obj("Label", fill(), ltxt("paragon_locked", "Locked", 34, "#d8d0e8ff", bold=True))]),
            stat("Owned", rect((0, 1), (0, 1), (200, 120), (120, -580)), "paragon_level", "Level"),
            obj("OwnedLock", rect((0, 1), (0, 1), (0, 0)), []),
            stat("Health", rect((1, 1), (1, 1), (200, 120), (-120, -580)), "card_detail_health", "Health"),
            obj("Level", rect((0.5, 1), (0.5, 1), (420, 110), (0, -580)), [img("panel_dark" + W, typ=1)], [
                obj("Text", rect((0.2, 0), (0.8, 1)), [txt("", 36, "#ffffffff", bold=True)]),
                arrow("Last", rect((0, 0.5), (0, 0.5), (90, 90), (50, 0)), "<"),
                arrow("Next", rect((1, 0.5), (1, 0.5), (90, 90), (-50, 0)), ">")]),
            obj("ShardIcon", rect((0, 1), (0, 1), (80, 80), (80, -700)), [img(extra={"preserveAspect": True})]),
            obj("Shards", rect((0, 1), (1, 1), (-220, 60), (60, -700)), [img("bar_back" + W, typ=1),
                {"type": "Engine.UI.Slider", "fields": {"fillRect": "Panel/Detail/Shards/Fill", "minValue": 0, "maxValue": 1, "interactable": False}}], [
                obj("Fill", rect((0, 0), (1, 1)), [img("bar_fill" + W, typ=1)]),
                obj("Text", fill(), [txt("", 26, "#ffffffff", bold=True)])]),
            team_list("Teams", "Panel/Detail/Teams", rect((0, 1), (1, 1), (-40, 170), (0, -870))),
            label_button("Reputation", rect((1, 1), (1, 1), (200, 60), (-110, -750)), "paragon_reputation", "Reputation", "Panel/Detail/Reputation",
                         "button_secondary" + W, 24),
            obj("Select", rect((0.5, 0), (0.5, 0), (360, 100), (0, 60)), [img("button_primary" + W, typ=1, raycast=True), button("Panel/Detail/Select")], [
                obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt("paragon_select", "Select", 34, bold=True)),
                obj("Marker", rect((1, 1), (1, 1), (30, 30), (-16, -16)), [img(color="#7dff6aff")])]),
            obj("InUse", rect((0.5, 0), (0.5, 0), (360, 100), (0, 60)), [img("panel_dark" + W, typ=1)],
                [obj("Label", fill(), ltxt("paragon_in_use", "In use", 34, "#7dff6aff", bold=True))]),
        ]),
        label_button("EditDeck", rect((0.5, 0), (0.5, 0), (320, 100), (-180, 80)), "paragon_edit_deck", "Edit deck", "Panel/EditDeck", "button_secondary" + W, 34),
        label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (180, 80)), "ui_close", "Close", "Panel/Close", "button_secondary" + W, 34)]),
])
write(paragon_screen)

# ---- the rarity lesson ----
rarity_entry = obj("RarityTutorialEntry", rect((0, 0.5), (0, 0.5), (CARD[0], 600)), [
    {"type": "Zeph.RarityTutorialEntry", "fields": {"rarityLabel": "Label", "canvasGroup": ".", "cardPrefab": "UI/Cards/ui_card_widget"}},
    {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.0, "blocksRaycasts": False}}], [
    obj("Label", rect((0, 0), (1, 0), (0, 80), (0, 40)), [txt("", 48, "#3a2a55ff", bold=True)]),
])
write(rarity_entry)
rarity_popup = popup_frame("ui_rarity_tutorial_popup", (1000, 700), [
    {"type": "Zeph.RarityTutorialPopup", "fields": {"entryPrefab": "UI/Collection/RarityTutorialEntry", "container": "Cards",
                                                    "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    obj("Cards", rect((0.5, 0.5), (0.5, 0.5), (1900, 600), (0, 20)), [
        {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 20.0, "childAlignment": 4, "childControlWidth": False,
                                                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 80)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
], "rarity_tutorial_title", "Card rarities")
rarity_popup["children"][1]["rectTransform"]["localScale"] = [0.5, 0.5, 1]
write(rarity_popup)
