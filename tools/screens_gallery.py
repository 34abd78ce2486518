#!/usr/bin/env python3
"""Writes docs/SCREENS.md from the pictures the play-through took at its stops.

Usage: tools/screens_gallery.py PICTURES_FOLDER [REPO_ROOT]

Each stop's picture (named by the prototype id of the screen it shows) is copied into
docs/screens/; the gallery lists one line per screen in the order the walk meets them. Pictures
of docs/screens/ the walk does not take (yet) keep their lines from the previous gallery, below.
"""
import os
import re
import shutil
import sys

# The walk's stops in the order a player meets them, with what each picture shows.
STOPS = [
    ("ui_main_menu_screen_launch", "The main menu of a fresh start: the top bar with the player, wallet and energy, the bottom bar, the tutorial's welcome on top."),
    ("ui_simple_yesno_popup", "The new player's question, two seconds after the launch: restore progress from a cloud account?"),
    ("ui_tutorial_dialogue_popup", "The tutorial's first step on the menu."),
    ("ui_duel_loading_screen", "The deck loading screen between the menu's Play and the first battle."),
    ("duel", "The first campaign battle in progress: the two sides' lanes, the round's band, the paragons' frames and the hand."),
    ("ui_win_lose_screen", "The win/lose screen at the end of the first battle."),
    ("ui_gacha_result_popup", "The reward reveal of the won mission, one card per reward, with its claim."),
    ("ui_quest_completed_overlay", "The quest banner that drops in on the return from the first battle: the first quest's first step done, its coins in the wallet."),
    ("ui_campaign_screen", "The campaign map after the first battle: the map's name, the stories and their battle buttons."),
    ("ui_campaign_popup", "The next mission's info popup, from the second story's battle button."),
    ("ui_main_menu_screen", "The main menu after the first battle: the top bar with the player, wallet and energy, the menu's buttons and the bottom bar."),
    ("ui_quest_popup", "The quest screen from the bottom bar: its tabs and the main quests with their progress."),
    ("ui_quest_popup_steps", "The first quest unfolded into its steps: the won battle's step ticked, the next one with its go button, the last one locked."),
    ("ui_paragon_screen", "The paragons from the menu: the one in use first, its portrait, level, health and shards."),
    ("ui_paragon_screen_chosen", "Another paragon chosen from the portraits: a paragon the player lacks is shown locked and cannot be selected."),
    ("ui_deck_options_screen", "The collection hub from the menu's Decks."),
    ("ui_deck_builder_screen", "The deck builder from the hub: the paragon and deck power, the deck's strip with its count, the team skills the deck earns, the rest of the collection, the deck slots and save buttons."),
    ("ui_deck_builder_screen_swapped", "The builder after a card of the collection was dragged into the deck and one of the deck's dragged out, before the save."),
    ("ui_card_details_popup", "A card of the collection tapped in the builder: its picture, stats, skills and level."),
    ("ui_card_details_popup_upgrade", "The card's next level previewed from its details, with the upgrade's price."),
    ("ui_mail_and_inventory_screen_daily", "The inbox from the top bar's mail, on its daily tab: the local backend's calendars, today's day claimed."),
    ("ui_mail_and_inventory_screen", "The inbox's mail tab with a letter holding rewards, before its claim."),
    ("ui_shop_screen", "The shop from the bottom bar, on its first page."),
    ("ui_confirm_purchase_popup", "The confirmation of a basic box bought with coins, before anything is paid."),
    ("ui_gachapon_odds_popup", "The odds of the box's pull, one row per rarity, from the confirmation."),
    ("ui_gacha_result_popup_pull", "The box's cards revealed after the pull."),
    ("ui_shop_screen_gems", "The shop's gems page: the real-money packs (their buttons read \"Free\": the cost widget does not show the store's price yet)."),
    ("ui_shop_screen_gems_bought", "The gems page after the smallest pack was bought through the store stand-in and verified by the backend: 500 gems in the wallet."),
    ("ui_versus_screen", "The versus screen from the bottom bar: the league header, a seeded bot on the opponent tile, the refresh and the small leaderboard."),
    ("duel_pvp", "A PvP battle against the seeded bot at top speed with autoplay on."),
    ("ui_win_lose_screen_pvp", "The end of the PvP battle with its gold, before the return to the arena."),
    ("pvp_rank_up_popup", "The rank-up popup in the arena after the win that left the (operator's one-win) league."),
    ("ui_versus_screen_after", "The arena after the win: the new rank in the league header and a new bot on the tile."),
    ("ui_settings_popup", "The settings from the top bar's options."),
    ("ui_language_select_popup", "The language choice from the settings' language row (German chosen and back)."),
]

HEADER = """# Screens

One picture per screen, taken by the play-through (`tests/walk/`) at its stops as a fresh
player meets them, against the local backend. Regenerate with `tools/screens-gallery.sh`
(it runs the walk with pictures and rewrites this page and `docs/screens/`).

| Screen | Picture | What it shows |
|---|---|---|
"""


def row(name, text):
    return f'| `{name}` | <img src="screens/{name}.png" width="180" alt="{name}"> | {text} |\n'


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    pictures = sys.argv[1]
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    screens = os.path.join(root, "docs", "screens")
    gallery = os.path.join(root, "docs", "SCREENS.md")
    os.makedirs(screens, exist_ok=True)
    previous = {}
    if os.path.exists(gallery):
        for line in open(gallery, encoding="utf-8"):
            m = re.match(r"\| `([^`]+)` \|", line)
            if m:
                previous[m.group(1)] = line if line.endswith("\n") else line + "\n"
    walked = []
    for name, text in STOPS:
        source = os.path.join(pictures, name + ".png")
        if not os.path.exists(source):
            continue
        shutil.copyfile(source, os.path.join(screens, name + ".png"))
        walked.append(row(name, text))
    if not walked:
        print(f"no pictures of the walk in {pictures}", file=sys.stderr)
        return 1
    known = {name for name, _ in STOPS if os.path.exists(os.path.join(pictures, name + ".png"))}
    others = [line for name, line in previous.items() if name not in known and os.path.exists(os.path.join(screens, name + ".png"))]
    with open(gallery + ".tmp", "w", encoding="utf-8") as out:
        out.write(HEADER)
        out.writelines(walked)
        if others:
            out.write("\nScreens the walk does not reach yet, from their own areas' pictures:\n\n| Screen | Picture | What it shows |\n|---|---|---|\n")
            out.writelines(others)
    os.replace(gallery + ".tmp", gallery)
    print(f"wrote {gallery}: {len(walked)} screens from the walk, {len(others)} kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
