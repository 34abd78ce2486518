#!/usr/bin/env python3
"""Writes the card collections of the gachapon data from the card catalogue.

Every card a player can own (fusion level 1, not hidden, usable by the player) goes into the
collection of its rarity ("common_cards", "uncommon_cards", "rare_cards", "epic_cards",
"legendary_cards"), each card with the same weight, in card-id order. The entry GUIDs are the
ones the gachapon engine would make for (collection, index), so regenerating after a card is
added keeps the GUIDs of the cards before it stable only when the card sorts last; a changed
GUID forgets that entry's repeat history, nothing more. Collections that are not card
collections (shards, fragments) are kept as they are.

Usage: tools/gen-gachapon-collections.py [data dir]   (default: data/Resources/StaticData)
"""
import json
import os
import sys

RARITIES = ["common", "uncommon", "rare", "epic", "legendary"]
CARD_WEIGHT = 100


def djb2_utf16(text):
    if not text:
        return 0
    h = 5381
    for unit in text.encode("utf-16-le").decode("utf-16-le"):
        for code in ([ord(unit)] if ord(unit) < 0x10000 else
                     [0xD800 + ((ord(unit) - 0x10000) >> 10), 0xDC00 + ((ord(unit) - 0x10000) & 0x3FF)]):
            h = (h * 33 + code) & 0xFFFFFFFF
    return h


def entry_guid(collection_id, index):
    h = djb2_utf16(collection_id)
    i = index & 0xFFFFFFFF
    return "fabe1ed3-%04x-%04x-%02x%02x-%02x%02x00000000" % (
        (i >> 16) & 0xFFFF, i & 0xFFFF, h & 0xFF, (h >> 8) & 0xFF, (h >> 16) & 0xFF, (h >> 24) & 0xFF)


def load_cards(data_dir):
    catalogue = json.load(open(os.path.join(data_dir, "CardDataCatalogue.json")))["catalogue"]
    cards = {}
    for path in sorted(set(catalogue.values())):
        sheet = json.load(open(os.path.join(os.path.dirname(data_dir), path + ".json")))
        for card_id, card in sheet.items():
            if card_id in catalogue:
                cards[card_id] = card
    return cards


def main():
    data_dir = sys.argv[1] if len(sys.argv) > 1 else "data/Resources/StaticData"
    cards = load_cards(data_dir)
    by_rarity = {rarity: [] for rarity in RARITIES}
    for card_id in sorted(cards):
        card = cards[card_id]
        if card.get("fusionLevel") != 1 or card.get("isHidden") or not card.get("isPlayerUsable"):
            continue
        if card.get("rarity") in by_rarity:
            by_rarity[card["rarity"]].append(card_id)

    path = os.path.join(data_dir, "GachaponCollections.json")
    existing = json.load(open(path))
    card_ids = {rarity + "_cards" for rarity in RARITIES}
    kept = [c for c in existing if c["collectionID"] not in card_ids and c.get("groupID") != "cards"]
    made = []
    for rarity in RARITIES:
        collection_id = rarity + "_cards"
        entries = [{"guid": entry_guid(collection_id, index), "referenceCost": 1, "referenceRandomWeight": CARD_WEIGHT,
                    "rewards": [{"Category": "Card", "Item": card_id, "Value": "1", "MetaData": None}], "metadata": {}}
                   for index, card_id in enumerate(by_rarity[rarity])]
        made.append({"collectionID": collection_id, "groupID": "cards", "entries": entries})

    with open(path + ".tmp", "w") as out:
        out.write("[\n")
        rows = made + kept
        for n, collection in enumerate(rows):
            out.write("  " + json.dumps(collection, ensure_ascii=False) + ("," if n + 1 < len(rows) else "") + "\n")
        out.write("]\n")
    os.replace(path + ".tmp", path)
    for rarity in RARITIES:
        print("%s_cards: %d cards" % (rarity, len(by_rarity[rarity])))


if __name__ == "__main__":
    main()
