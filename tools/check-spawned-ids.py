#!/usr/bin/env python3
"""Fails when the code or the data spawns or queues a screen id that nothing registers.

    tools/check-spawned-ids.py [root] [--list]     (root defaults to the repository; --list
                                                   prints every spawned id and where)

Spawned ids are taken from
  - calls of the spawn family with a literal first argument (Spawn, SpawnScreen, OpenFullScreen,
    SpawnIfRegistered, IsAvailable, the popup queue's requests, ...),
  - named constants of a screen id (PROTOTYPE_ID, ..._POPUP, ..._SCREEN, ..._OVERLAY, kFooPopup),
    and any constant of a screen id that a spawn-family call passes,
  - string values in the static data that read as a screen id (ui_..._popup/_screen/_overlay).
Registered ids are the entries of the prototype lists the UI manager loads ("StaticData/Prototypes",
the framework's list named by "UISettings" and its "entitiesToRegister"), and ids a component
registers itself (`RegisterEntityData(EntityData())` with its PROTOTYPE_ID). A registered id whose
template file is missing counts as unregistered. Every missing id is reported, then the script
exits 1.
"""
import json
import os
import re
import sys

ARGS = [a for a in sys.argv[1:] if a != "--list"]
LIST = "--list" in sys.argv[1:]
ROOT = os.path.abspath(ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), ".."))
RESOURCES = os.path.join(ROOT, "data", "Resources")
SOURCE_FOLDERS = ["game", "framework", "app"]
ID = r"(?:ui|pvp)_[a-z0-9_]+"

SPAWN_CALL = re.compile(
    r"\b(?:Spawn|SpawnScreen|SpawnIfRegistered|OpenFullScreen|OpenPopup|OpenScreen|IsAvailable|"
    r"QueuePopup|EnqueuePopup|AddPopupRequest|MakeRequest|DelayedPopup|RequestPopup)\s*\(\s*\"(" + ID + r")\"")
CONSTANT = re.compile(
    r"constexpr\s+(?:const\s+)?char\s*\*\s*(?:const\s+)?([A-Za-z_][A-Za-z0-9_]*)\s*=\s*\"(" + ID + r")\"")
SPAWN_CALL_BY_NAME = re.compile(
    r"\b(?:Spawn|SpawnScreen|SpawnIfRegistered|OpenFullScreen|OpenPopup|OpenScreen|IsAvailable|"
    r"QueuePopup|EnqueuePopup|AddPopupRequest|MakeRequest|DelayedPopup|RequestPopup)\s*\(\s*(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)\s*[,)]")
CONSTANT_NAME = re.compile(r"(PROTOTYPE|POPUP|SCREEN|OVERLAY|BOOK|Popup|Screen|Overlay)")
DATA_ID = re.compile(r"^" + ID + r"_(?:popup|screen|overlay)$")


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def registered_ids(problems):
    ids = {}
    lists = [os.path.join(RESOURCES, "StaticData", "Prototypes.json")]
    settings = load_json(os.path.join(RESOURCES, "UISettings.json"))
    if settings.get("entityListResourceID"):
        lists.append(os.path.join(RESOURCES, settings["entityListResourceID"] + ".json"))
    entries = list(settings.get("entitiesToRegister", []))
    for path in lists:
        entries += load_json(path)
    for entry in entries:
        prefab = entry.get("prefabPath", "")
        if not os.path.exists(os.path.join(RESOURCES, prefab + ".prefab.json")):
            problems.append(f"\"{entry['id']}\" is registered with the template \"{prefab}\", which does not exist")
            continue
        ids[entry["id"]] = "data"
    return ids


def sources():
    for folder in SOURCE_FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(base, name)


def main():
    problems = []
    registered = registered_ids(problems)
    spawned = {}  # id -> first place that names it
    constants = {}  # constant name -> (id, place), for spawn calls that name a constant
    called = []     # (constant name, place) of spawn calls that pass a constant

    for path in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        rel = os.path.relpath(path, ROOT)
        for match in SPAWN_CALL.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            spawned.setdefault(match.group(1), f"{rel}:{line}")
        for match in CONSTANT.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            constants.setdefault(match.group(1), []).append(match.group(2))
            if CONSTANT_NAME.search(match.group(1)):
                spawned.setdefault(match.group(2), f"{rel}:{line}")
        for match in SPAWN_CALL_BY_NAME.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            called.append((match.group(1), f"{rel}:{line}"))
        # A component that registers its own prototype.
        if "RegisterEntityData(EntityData())" in text:
            header = path[:-4] + ".h" if path.endswith(".cpp") else path
            if os.path.exists(header):
                with open(header, encoding="utf-8") as f:
                    for match in re.finditer(r"PROTOTYPE_ID\s*=\s*\"(" + ID + r")\"", f.read()):
                        registered[match.group(1)] = "code"

    for name, where in called:
        for screen_id in constants.get(name, []):
            spawned.setdefault(screen_id, where)

    static = os.path.join(RESOURCES, "StaticData")
    for base, _, files in os.walk(static):
        for name in files:
            if not name.endswith(".json") or name in ("Prototypes.json", "UIFrameworkPrototypes.json"):
                continue
            path = os.path.join(base, name)
            try:
                data = load_json(path)
            except (ValueError, UnicodeDecodeError):
                continue
            stack = [data]
            while stack:
                value = stack.pop()
                if isinstance(value, dict):
                    stack.extend(value.values())
                elif isinstance(value, list):
                    stack.extend(value)
                elif isinstance(value, str) and DATA_ID.match(value):
                    spawned.setdefault(value, os.path.relpath(path, ROOT))

    for screen_id, where in sorted(spawned.items()):
        if LIST:
            print(f"{screen_id}: {where}" + ("" if screen_id in registered else " (unregistered)"))
        if screen_id not in registered:
            problems.append(f"\"{screen_id}\" is spawned ({where}) but nothing registers it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} unregistered screen id(s)")
        return 1
    print(f"{len(spawned)} spawned screen ids, all registered")
    return 0


if __name__ == "__main__":
    sys.exit(main())
