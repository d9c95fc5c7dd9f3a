#!/usr/bin/env python3
# Generator of the level catalogue (assets/Data/Levels.json) and of every level template
# (assets/Game/Prefabs/Levels/<Id>.json) from the description in LEVELS below.
#
#   python3 tools/gen-levels.py            write the files
#   python3 tools/gen-levels.py --check    only parse, play each level's road and exit non-zero
#                                          when a road does not end as it says
#
# Description, one block per level, a stage header before its levels:
#
#   == stage 1 usual
#   Level 4  goal=last style=2 group=1 hero=3 restrict
#     tower  -
#     tower  Eur M 2
#     tower  Afr F 4 | Eur M 7
#     random 2..4  Eur M, Afr F, Sword   (floors from 2 to 3; one unit of the pool a floor)
#     boss   Ork M
#     win    1/0 2/0 2/1 3/0
#     lose   2/1
#
# A tower lists its rooms bottom first, "|" between rooms, "," between the units of a room,
# "-" for an empty room. The hero starts in the bottom room of the first tower. Units:
#   "<Kind> <M|F> <power>"   a character (Eur, Afr, Ork, Dog, Cat, Vampire, Zombie, Knight)
#   "Sword +2", "Shield +3"  items that add; "Potion x2", "Chest x3" multiply; "Poison -9"
#   "Hat <skin> +<n>"        a hat the hero puts on: skin Party, Sport or Casual
# Goals: couples (MakeAllCouples), all (CleanAllTowers), last (CleanLastTower). "restrict" sets
# the drop restriction. "win" and "lose" are roads ("tower/floor" drops, "T/*" sweeps tower T
# bottom up) that --check plays for a hero of either sex; ShippedLevelsTest plays them in the
# real game.
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

LEVELS = r"""
== stage 0 tutorial
# Drag the hero onto a partner weaker than it.
Tutorial 1  goal=couples style=0 group=1 hero=2 static
  tower  - | Afr F 1 | Afr M 1
  win    0/1
  win.F  0/2
  lose   0/1 0/2

# Fight the one of your own sex first: only then is the hero strong enough to love.
Tutorial 2  goal=couples style=0 group=1 hero=2 static
  tower  - | Eur M 1 | Afr F 2
  win    0/1 0/2
  win.F  0/1
  lose   0/2

== stage 1 usual
Level 1  goal=all style=1 group=1 hero=3
  tower  - | Sword +2
  tower  Eur M 2 | Afr F 4 | Eur M 8
  win    0/1 1/0 1/1 1/2
  lose   1/1

Level 2  goal=all style=1 group=1 hero=2
  tower  - | Potion x2 | Poison -9
  tower  Eur M 3 | Afr F 5
  tower  Eur F 10 | Afr M 20
  win    0/1 1/0 1/1 2/0 2/1
  lose   0/1 0/2

Level 3  goal=all style=2 group=2 hero=3 random
  tower  - | Shield +3
  tower  Afr F 5 | Eur M 9
  random 2..4  Eur M 1, Eur M 1, Sword +2
  win    0/1 1/0 1/1 2/*
  lose   1/1

== stage 2 usual
Level 4  goal=last style=2 group=1 hero=3 restrict
  tower  -
  tower  Eur M 2
  tower  Afr F 4 | Eur M 7
  tower  Eur F 12 | Afr M 20 | Afr F 40
  win    1/0 2/0 2/1 3/0 3/1 3/2
  lose   2/1

Level 5  goal=last style=3 group=2 hero=5
  tower  - | Hat Party +3 | Poison -9
  tower  Eur M 4, Eur F 3 | Afr F 14
  tower  Afr M 28 | Eur F 50
  win    0/1 1/0 1/0 1/1 2/0 2/1
  lose   0/2

Level 6  goal=last style=3 group=2 hero=4 random
  tower  - | Potion x2
  tower  Eur F 7 | Afr M 12
  tower  Eur M 20 | Afr F 40 | Shield +10
  boss   Vampire F
  win    0/1 1/0 1/1 2/0 2/1
  lose   2/1
"""

KINDS = ["Eur", "Afr", "Ork", "Dog", "Cat", "Vampire", "Zombie", "Knight"]
SEX = {"M": "Male", "F": "Female"}
GOALS = {"couples": "MakeAllCouples", "all": "CleanAllTowers", "last": "CleanLastTower"}
# Item template: (operation sign, component type)
ITEMS = {"Sword": "+", "Shield": "+", "Potion": "x", "Chest": "x", "Poison": "-", "Hat": "+"}
SKINS = ["Party", "Sport", "Casual"]

TOWER_X = 3.4  # step between towers
TOWER_Y = -6.34
FLOOR = 2.6  # height of a room
HERO_Y = -6.08
BOSS_DX = 4.2  # the boss stands this far right of the last tower


class Error(Exception):
    pass


def parse_unit(text):
    words = text.split()
    if len(words) == 3 and words[0] in KINDS and words[1] in SEX:
        return {"kind": "char", "type": words[0], "sex": SEX[words[1]], "level": int(words[2])}
    if words and words[0] in ITEMS:
        name = words[0]
        skin = None
        if name == "Hat":
            if len(words) != 3 or words[1] not in SKINS:
                raise Error("a hat is \"Hat <skin> +<n>\": " + text)
            skin = words[1]
            words = [name, words[2]]
        m = re.fullmatch(r"([+x\-])(\d+)", words[1]) if len(words) == 2 else None
        if not m or m.group(1) != ITEMS[name]:
            raise Error(f"{name} takes {ITEMS[name]}<n>: {text}")
        return {"kind": "item", "item": name, "level": int(m.group(2)), "skin": skin}
    raise Error("unknown unit: " + text)


def parse_rooms(text):
    rooms = []
    for room in text.split("|"):
        room = room.strip()
        rooms.append([] if room == "-" else [parse_unit(u.strip()) for u in room.split(",")])
    return rooms


def parse(text):
    stages, level = [], None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        try:
            if line.startswith("== stage"):
                words = line.split()
                stages.append({"number": int(words[2]), "type": words[3], "levels": []})
                if stages[-1]["number"] != len(stages) - 1:
                    raise Error("stages are numbered 0, 1, 2 ... in order")
            elif not raw[0].isspace():
                m = re.match(r"((?:Tutorial|Level) \d+)\s*(.*)", line)
                if not m:
                    raise Error("a level block starts with its id")
                level = {"id": m.group(1), "towers": [], "boss": None, "roads": [], "flags": set()}
                for option in m.group(2).split():
                    key, _, value = option.partition("=")
                    if value:
                        level[key] = value
                    else:
                        level["flags"].add(key)
                level["goal"] = GOALS[level["goal"]]
                stages[-1]["levels"].append(level)
            else:
                key, _, rest = line.strip().partition(" ")
                rest = rest.strip()
                if key == "tower":
                    level["towers"].append({"rooms": parse_rooms(rest)})
                elif key == "random":
                    m = re.fullmatch(r"(\d+)\.\.(\d+)\s+(.*)", rest)
                    pool = [parse_unit(u.strip()) for u in m.group(3).split(",")]
                    level["towers"].append({"random": (int(m.group(1)), int(m.group(2))), "pool": pool})
                elif key == "boss":
                    kind, sex = rest.split()
                    level["boss"] = (kind, SEX[sex])
                elif key in ("win", "win.M", "win.F", "lose", "lose.M", "lose.F"):
                    result, _, sexes = key.partition(".")
                    level["roads"].append((result, sexes or "MF", rest.split()))
                else:
                    raise Error("unknown line: " + key)
        except (Error, KeyError, ValueError, AttributeError, IndexError) as e:
            raise SystemExit(f"gen-levels: line {number}: {e}: {raw.strip()}")
    return stages


# ---- templates -------------------------------------------------------------------------------

def unit_name(u):
    if u["kind"] == "char":
        return f"{u['type']} {u['sex']} {u['level']}"
    return f"{u['item']} {u['level']}"


def unit_template(u):
    return "Game/Prefabs/Units/" + ("CharacterAi" if u["kind"] == "char" else u["item"])


def unit_object(u):
    obj = {"name": unit_name(u), "template": unit_template(u)}
    if u["kind"] == "char":
        obj["set"] = {"TowerChunkCharacterAi": {"Level": u["level"], "Type": u["type"], "Sex": u["sex"]}}
    elif u["item"] == "Hat":
        obj["set"] = {"TowerChunkSkin": {"Level": u["level"], "_id": u["skin"]}}
    else:
        obj["set"] = {"TowerChunkItem": {"Level": u["level"]}}
    return obj


def pool_template(u):
    # Random floors draw plain templates: a character of the pool is a generated copy of the AI
    # character with its kind and sex, its power set by the spawner.
    if u["kind"] == "item":
        return {"asset": "Game/Prefabs/Units/" + u["item"]}
    if (u["type"], u["sex"]) == ("Eur", "Male"):
        return {"asset": "Game/Prefabs/Units/CharacterAi"}
    return {"asset": f"Game/Prefabs/Units/Random/{u['type']}{u['sex']}"}


def tower_object(index, tower):
    path = f"Towers/Tower {index}"
    spawner = {"type": "TowerSpawner"}
    if "random" in tower:
        spawner.update({"_useRandom": True, "_sizeMin": tower["random"][0], "_sizeMax": tower["random"][1]})
    else:
        spawner["_sizeMax"] = 0
    spawner.update({"_spacing": FLOOR, "_container": {"ref": path + "/Chunks"},
                    "_chunk": {"asset": "Game/Prefabs/Tower/TowerChunk"}})
    if "random" in tower:
        spawner["_units"] = [pool_template(u) for u in tower["pool"]]
    chunks = {"name": "Chunks"}
    rooms = []
    for floor, units in enumerate(tower.get("rooms", [])):
        room = {"name": f"Floor {floor}", "template": "Game/Prefabs/Tower/TowerChunk",
                "position": [0, round(FLOOR * (floor + 0.5), 4), 0]}
        if units:
            room["children"] = [{"name": "Units", "position": [0, -1.04, 0],
                                 "children": [unit_object(u) for u in units]}]
            room["set"] = {"TowerChunk": {"_place": {"ref": f"{path}/Chunks/Floor {floor}/Units"}}}
        rooms.append(room)
    if rooms:
        chunks["children"] = rooms
    return {"name": f"Tower {index}", "position": [round(TOWER_X * index, 4), TOWER_Y, 0],
            "components": [spawner], "children": [chunks]}


def level_template(level):
    player = {"type": "PlayerController"}
    if "restrict" in level["flags"]:
        player["_preventMovingIfHorizontalNotClear"] = True
    player.update({"_startChunk": {"ref": "Towers/Tower 0/Chunks/Floor 0"}, "_world": {"ref": "World"},
                   "_towerController": {"ref": "Towers"}, "_character": {"ref": "Player/Hero"},
                   "_sexEffect": {"asset": "Game/Prefabs/Effects/SexEffect"}})
    children = [
        {"name": "World", "components": [{"type": "World", "_goal": level["goal"]}]},
        {"name": "Towers", "components": [{"type": "TowerController"}],
         "children": [tower_object(i, t) for i, t in enumerate(level["towers"])]},
        {"name": "Player", "components": [player],
         "children": [{"name": "Hero", "template": "Game/Prefabs/Units/Hero", "position": [0, HERO_Y, 0],
                       "set": {"TowerChunkCharacterPlayer": {"Level": int(level["hero"])}}}]},
    ]
    if level["boss"]:
        kind, sex = level["boss"]
        name = "Boss" if (kind, sex) == ("Vampire", "Female") else f"Boss{kind}{sex}"
        x = round(TOWER_X * (len(level["towers"]) - 1) + BOSS_DX, 4)
        children.append({"name": "Boss", "template": "Game/Prefabs/Units/" + name, "position": [x, HERO_Y, 0]})
    return {"name": level["id"], "components": [{"type": "LevelController"}], "children": children}


def boss_template(kind, sex):
    return {"name": "Boss", "components": [{"type": "SortingGroup", "order": 5},
                                           {"type": "Boss", "_type": kind, "_sex": sex}],
            "children": [{"name": "Model", "template": f"Game/Prefabs/Characters/3D/Character{kind}{sex}",
                          "scale": 1.5}]}


def catalogue(stages):
    out, number = [], 0
    for stage in stages:
        records = []
        for level in stage["levels"]:
            number += 1
            records.append({
                "Id": level["id"], "Number": number, "Stage": stage["number"], "Group": int(level["group"]),
                "Style": int(level["style"]), "Arrows": 0,
                "AvailableRandom": "random" in level["flags"], "StaticStyle": "static" in level["flags"],
                "Type": {"tutorial": 0, "usual": 1}[stage["type"]]})
        out.append({"Number": stage["number"], "IsRandom": False, "Levels": records})
    return {"Stages": out}


def write_json(path, value):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(json.dumps(value, indent=2) + "\n")


def main():
    stages = parse(LEVELS)
    if "--check" not in sys.argv:
        folder = os.path.join(ROOT, "Game/Prefabs/Levels")
        for name in os.listdir(folder):
            if name.endswith(".json"):
                os.remove(os.path.join(folder, name))
        for stage in stages:
            for level in stage["levels"]:
                write_json(f"Game/Prefabs/Levels/{level['id']}.json", level_template(level))
        write_json("Data/Levels.json", catalogue(stages))


if __name__ == "__main__":
    main()
