# Writes the cat catalogue's templates (the popup with its detail panel, and one row of its list)
# under data/Resources/UI/Collection.
# Run from the repository root: python3 tools/templates/catabase_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, img, txt, ltxt, button, fill

AREA = 'Collection'
CARD_ATLAS = '@Art/Atlases/Card_Atlas'
ROW = (200, 250)
COLUMNS = 4

def label_button(name, r, key, text, path, sprite, size):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))])
write = kit.writer(AREA)

# ---- one row: the portrait, the name, the unviewed marker and the selection frame ----
row = obj("CatabaseCatEntry", rect((0, 1), (0, 1), ROW), [
    img("panel_dark" + W, typ=1, raycast=True), button(""),
    {"type": "Zeph.CatabaseCatEntry", "fields": {"nameLabel": "Name", "portraitImage": "Portrait", "unviewedNotifier": "Unviewed",
                                                 "selectedObj": "Selected", "button": ""}}], [
    obj("Selected", fill((-8, -8)), [img("button_primary" + W, typ=1, color="#ffd95aff", raycast=False)], active=False),
    obj("Portrait", rect((0.5, 1), (0.5, 1), (170, 170), (0, -98)), [img(raycast=False, extra={"preserveAspect": True})]),
    obj("Name", rect((0, 0), (1, 0), (-12, 60), (0, 36)), [txt("", 22, "#ffffffff", 4, True)]),
    obj("Unviewed", rect((1, 1), (1, 1), (36, 36), (-20, -20)), [img(color="#e8423cff", raycast=False)],
        [obj("Dot", fill((-10, -10)), [txt("!", 24, bold=True)])], active=False),
])
write(row)

# ---- the popup: header, detail panel of the selected card, the list, close ----
def rarity(name, sprite):
    return obj(name, fill(), [img(sprite + CARD_ATLAS, raycast=False, extra={"preserveAspect": True})], active=False)
popup = obj("ui_catabase_popup", rect((0.5, 0.5), (0.5, 0.5), (1000, 1800)), [
    img("panel" + W, typ=1, raycast=True),
    {"type": "Zeph.CatabasePopup", "fields": {"entriesSpawnedPerFrame": 5, "catEntryContainer": "List/Viewport/Content",
                                              "detailedCatabaseEntry": "Detail", "headerLabel": "Header/Title",
                                              "registerBackAction": True, "backAction": 1, "backActionButton": "Close"}}], [
    obj("Header", rect((0, 1), (1, 1), (-36, 100), (0, -66)), [img("panel_dark" + W, typ=1)],
        [obj("Title", rect((0, 0), (1, 1), (-32, -8)), [txt("", 42, "#ffd95aff", bold=True)])]),
    obj("Detail", rect((0, 1), (1, 1), (-60, 560), (0, -410)), [
        img("panel_dark" + W, typ=1, color="#ffffffdd"),
        {"type": "Zeph.CatabaseCatEntry", "fields": {
            "nameLabel": "Detail/Name", "flavourTextLabel": "Detail/Flavour", "teamIconImage": "Detail/TeamIcon", "cardImage": "Detail/Art",
            "commonRarity": "Detail/Rarity/Common", "rareRarity": "Detail/Rarity/Rare", "epicRarity": "Detail/Rarity/Epic",
            "legendaryRarity": "Detail/Rarity/Legendary", "detailsButton": "Detail/Details"}}], [
        obj("Art", rect((0, 0.5), (0, 0.5), (440, 500), (250, 0)), [img(raycast=False, extra={"preserveAspect": True})]),
        obj("TeamIcon", rect((1, 1), (1, 1), (90, 90), (-70, -70)), [img(raycast=False, extra={"preserveAspect": True})]),
        obj("Rarity", rect((1, 1), (1, 1), (90, 90), (-170, -70)), [], [
            rarity("Common", "card_green"), rarity("Rare", "card_blue"), rarity("Epic", "card_purple"), rarity("Legendary", "card_orange")]),
        obj("Name", rect((0, 1), (1, 1), (-510, 110), (235, -175)), [txt("", 34, "#ffffffff", 3, True)]),
        obj("Flavour", rect((0, 1), (1, 1), (-510, 190), (235, -335)), [txt("", 28, "#d8d0e8ff", 0)]),
        label_button("Details", rect((1, 0), (1, 0), (300, 100), (-180, 80)), "catabase_details", "Card details", "Detail/Details",
                     "button_primary" + W, 30)]),
    obj("List", rect((0, 0), (1, 1), (-60, -880), (0, -280)), [img(color="#00000001", raycast=True),
        {"type": "Engine.UI.ScrollRect", "fields": {"content": "List/Viewport/Content", "viewport": "List/Viewport", "horizontal": False,
                                                    "vertical": True, "movementType": 2, "inertia": True}}], [
        obj("Viewport", fill(), [img(color="#00000001", raycast=True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.GridLayoutGroup", "fields": {"cellSize": list(ROW), "spacing": [20, 20], "constraint": 1,
                                                                  "constraintCount": COLUMNS, "childAlignment": 1, "padding": [10, 10, 10, 10]}},
                {"type": "Engine.UI.LayoutElement", "fields": {}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])]),
    label_button("Close", rect((0.5, 0), (0.5, 0), (320, 100), (0, 80)), "ui_close", "Close", "Close", "button_secondary" + W, 34),
    obj("EntryPool", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (-4000, 0)), [
        {"type": "Zeph.CatabaseEntryPool", "fields": {"prefab": "UI/Collection/CatabaseCatEntry"}}]),
    obj("CardPool", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (-4000, 0)), [
        {"type": "CardPool", "fields": {"prefab": "UI/Cards/ui_card_widget"}}]),
])
write(popup)
