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
#   "<Kind> <M|F> <power>"   a character (Eur, Afr, Ork, Dog, Cat, Vampire, Zombie, Knight, Pig,
#                            Alien, Skeleton, Witch, Wolf, Monkey, Devil, Angel)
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
  win.M  0/1
  win.F  0/2

# Fight the one of your own sex first: only then is the hero strong enough to love.
Tutorial 2  goal=couples style=0 group=1 hero=2 static
  tower  - | Eur M 1 | Afr F 2
  win.M  0/1 0/2
  win.F  0/1
  lose   0/2

# Items: a sword adds, a poison takes away; the poison right above the hero kills it.
Tutorial 3  goal=couples style=0 group=1 hero=2 static
  tower  - | Poison -3 | Sword +3 | Afr F 4, Afr M 4
  win.M  0/2 0/3
  win.F  0/2 0/3 0/3
  lose   0/1

# The room the hero empties and leaves moves to the tower on its left.
Tutorial 4  goal=couples style=0 group=1 hero=2 static
  tower  -
  tower  Sword +1 | Afr F 2 | Afr M 2
  win.M  1/0 1/1
  win.F  1/0 1/2
  lose.M 1/2
  lose.F 1/1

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

Level 4  goal=last style=2 group=1 hero=3 restrict
  tower  -
  tower  Eur M 2
  tower  Afr F 4 | Eur M 7
  tower  Eur F 12 | Afr M 20 | Afr F 40
  win    1/0 2/0 2/1 3/0 3/1 3/2
  lose   2/0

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

== stage 2 usual
Level 7  goal=couples style=0 group=1 hero=3
  tower  - | Sword +3
  tower  Eur M 5 | Afr F 29
  tower  Dog F 10, Afr M 117 | Eur F 16
  tower  Afr F 59
  win.M  0/1 1/0 2/0 2/1 1/1 ~ 3/0
  win.F  0/1 1/0 2/0 2/1 1/1 ~ 3/0 2/0
  lose   1/0

Level 8  goal=all style=0 group=1 hero=2
  tower  - | Poison -19
  tower  Eur M 3
  tower  Dog F 1
  tower  Vampire M 5 | Shield +3
  tower  Ork F 10
  win    2/0 ~ 3/1 1/0 3/0 4/0
  lose   0/1

Level 9  goal=last style=1 group=1 hero=3
  tower  - | Chest x2
  tower  Dog F 4 | Zombie M 3
  tower  Zombie M 40 | Dog M 21
  tower  Vampire F 9
  win    0/1 1/0 1/1 ~ 3/0 2/1 2/0
  lose   1/0

Level 10  goal=all style=1 group=2 hero=4 restrict
  tower  -
  tower  Dog F 3
  tower  Ork F 14 | Shield +5
  tower  Vampire F 44 | Ork M 5 | Knight M 18
  win.M  1/0 2/1 ~ 3/1 2/0 3/2 3/0
  win.F  1/0 2/1 3/1 2/0 3/2 3/0
  lose   2/0

Level 11  goal=last style=2 group=2 hero=3 random
  tower  - | Shield +2
  tower  Afr F 2 | Eur M 6
  tower  Dog F 9 | Zombie M 4
  tower  Vampire F 20, Ork M 14
  random 2..3  Afr F 1, Eur M 1
  win.M  1/0 2/1 1/1 2/0 3/0 3/0 4/*
  win.F  0/1 1/0 1/1 2/0 2/1 3/0 3/0 4/*
  lose   2/0

Level 12  goal=all style=2 group=2 hero=5
  tower  - | Potion x2 | Poison -30
  tower  Afr M 5 | Zombie F 9, Ork M 38
  tower  Zombie F 37 | Zombie M 16
  boss   Pig M
  win    0/1 1/0 1/1 2/1 1/1 2/0
  lose   0/2

== stage 3 usual
Level 13  goal=couples style=3 group=1 hero=4
  tower  -
  tower  Pig F 10 | Ork M 110, Zombie F 151 | Chest x2 | Ork M 6
  tower  Alien F 15, Ork M 58 | Eur F 29
  win.M  1/2 1/3 1/0 2/0 2/1 2/0 1/1 1/1
  win.F  1/2 1/3 1/0 2/0 2/1 2/0 1/1
  lose   1/0

Level 14  goal=all style=3 group=1 hero=3 restrict
  tower  -
  tower  Skeleton M 2
  tower  Eur M 4 | Witch F 6
  tower  Wolf M 9 | Poison -58 | Dog F 26
  tower  Monkey F 16, Dog F 5
  win.M  1/0 2/0 2/1 3/0 ~ 4/0 3/2 4/0
  win.F  1/0 2/0 2/1 3/0 4/0 3/2 4/0
  lose   2/0

Level 15  goal=last style=0 group=1 hero=2
  tower  - | Chest x3 | Poison -11
  tower  Eur F 13 | Devil M 42
  tower  Eur M 3, Angel F 24 | Zombie M 6
  tower  Pig F 3 | Zombie F 7
  win.M  0/1 2/0 2/1 1/0 2/0 1/1 ~ 3/0 3/1
  win.F  0/1 2/0 2/1 1/0 2/0 1/1 3/0 3/1
  lose   0/2

Level 16  goal=all style=0 group=2 hero=6 random
  tower  - | Hat Casual +4
  tower  Eur M 25 | Eur M 7, Afr M 38
  tower  Alien F 16 | Sword +3 | Cat M 56
  random 2..3  Dog M 1, Zombie F 1
  win.M  0/1 1/1 2/0 1/0 1/1 2/2 3/*
  win.F  0/1 1/1 2/0 1/0 1/1 2/1 2/2 3/*
  lose   1/0

Level 17  goal=last style=1 group=2 hero=3
  tower  - | Poison -60 | Sword +52
  tower  Eur M 8
  tower  Skeleton M 11, Vampire M 27
  tower  Witch F 194 | Chest x3
  tower  Wolf M 2 | Vampire F 4
  win    0/2 1/0 2/0 2/0 3/1 3/0 4/0 4/1
  lose   0/1

Level 18  goal=all style=1 group=2 hero=4
  tower  - | Chest x2 | Poison -20
  tower  Zombie M 3 | Witch F 40 | Dog M 12 | Eur F 6
  tower  Knight M 25, Afr F 20 | Monkey F 110
  boss   Wolf F
  win    0/1 1/0 1/3 1/2 2/0 1/1 2/0 2/1
  lose   1/1

== stage 4 usual
Level 19  goal=couples style=2 group=1 hero=5
  tower  - | Hat Party +2
  tower  Eur F 4, Eur M 3
  tower  Pig F 10, Afr M 8 | Dog M 16
  tower  Cat F 30 | Monkey M 20 | Alien F 12
  tower  Ork M 60 | Zombie M 35, Afr F 50 | Eur F 100
  win.M  1/0 1/0 2/0 2/0 2/1 3/0 3/2 4/1 4/1 4/2
  win.F  1/0 1/0 2/0 2/0 2/1 3/0 3/1 4/0 4/1
  lose   2/1

Level 20  goal=last style=2 group=1 hero=3 restrict
  tower  -
  tower  Afr F 3
  tower  Monkey M 2 | Sword +16
  tower  Devil M 6 | Dog M 26 | Poison -60
  tower  Angel M 37 | Dog M 9, Ork M 127 | Zombie F 69
  win.M  2/0 1/0 2/1 ~ 3/0 3/1 4/0 4/1 4/2 4/1
  win.F  2/0 1/0 2/1 3/0 3/1 4/0 4/1 4/2 4/1
  lose   1/0

Level 21  goal=all style=3 group=1 hero=4 random
  tower  - | Potion x3 | Poison -170
  tower  Pig M 120, Ork F 69 | Cat M 19
  tower  Alien F 58 | Vampire M 11 | Vampire M 28
  random 2..3  Knight M 1, Vampire F 1
  win    0/1 2/1 1/1 2/2 2/0 1/0 1/0 3/*
  lose   0/2

Level 22  goal=last style=3 group=2 hero=3
  tower  - | Chest x3 | Poison -90 | Sword +1
  tower  Skeleton M 35 | Knight M 22, Cat M 88 | Zombie M 13 | Afr M 9
  tower  Afr F 168, Witch M 38
  win    0/1 0/3 1/3 1/2 1/1 1/0 1/1 2/0 2/0
  lose   0/2

Level 23  goal=all style=0 group=2 hero=5
  tower  - | Sword +6 | Poison -12
  tower  Afr M 4 | Witch M 20, Poison -15
  tower  Eur F 9, Skeleton M 10 | Poison -40 | Angel F 36
  tower  Dog F 33 | Monkey M 100, Wolf M 80
  win    0/1 1/0 2/0 1/1 1/1 2/0 2/2 3/0 3/1 3/1
  lose   0/2

Level 24  goal=last style=0 group=2 hero=5
  tower  - | Chest x3 | Poison -10
  tower  Eur F 4 | Afr M 10 | Pig M 40
  tower  Eur M 21, Alien M 16 | Afr F 100 | Chest x2
  tower  Witch M 150 | Knight F 300
  boss   Devil F
  win    0/1 1/1 2/0 1/2 2/0 2/1 2/2 1/0 3/0 3/1
  lose   1/1

== stage 5 usual
Level 25  goal=couples style=1 group=1 hero=9
  tower  - | Poison -10
  tower  Afr M 5, Afr F 4 | Eur F 40
  tower  Eur M 15, Eur F 12 | Dog M 30 | Cat F 25
  tower  Witch F 70, Pig M 60 | Skeleton M 150
  tower  Angel F 300, Alien M 200 | Monkey F 120
  win.M  1/0 1/0 2/0 2/0 1/1 2/2 2/1 3/0 4/1 4/0
  win.F  1/0 1/0 2/0 2/0 1/1 2/1 2/2 3/0 3/0 3/1 4/0 4/0
  lose   0/1

Level 26  goal=all style=1 group=1 hero=4 restrict random
  tower  -
  tower  Eur F 3
  tower  Eur M 4 | Wolf F 10
  tower  Pig F 15 | Dog M 30
  tower  Monkey M 100 | Chest x3 | Cat M 150
  random 2..3  Ork F 1, Cat M 1
  win    1/0 2/0 2/1 3/0 3/1 4/1 4/0 4/2 5/*
  lose   2/0

Level 27  goal=last style=2 group=1 hero=2
  tower  - | Potion x3 | Poison -2
  tower  Eur M 1 | Zombie M 4 | Cat M 40 | Afr F 2 | Dog F 20
  tower  Ork M 300 | Chest x2 | Witch F 80
  tower  Vampire F 500
  win    1/0 1/3 1/1 0/1 1/4 1/2 2/2 2/1 2/0 3/0
  lose   1/1

Level 28  goal=all style=2 group=2 hero=7
  tower  - | Hat Sport +3
  tower  Eur F 7, Pig M 12 | Poison -20
  tower  Afr M 15, Afr F 9 | Chest x2
  tower  Skeleton M 35 | Poison -40 | Witch F 70
  tower  Wolf M 90, Eur M 60
  tower  Alien F 300 | Poison -500
  win.M  0/1 1/0 2/0 2/0 2/1 1/0 3/0 4/0 4/0 3/2 5/0
  win.F  0/1 1/0 2/0 2/0 2/1 1/0 4/0 4/0 3/0 3/2 5/0
  lose   1/1

Level 29  goal=last style=3 group=2 hero=4 restrict
  tower  -
  tower  Devil F 3
  tower  Angel M 10, Dog M 204 | Knight M 33
  tower  Pig M 126 | Sword +1055 | Ork M 69
  tower  Eur M 5 | Alien M 15 | Afr F 285 | Eur F 668
  win    1/0 ~ 3/1 2/0 2/0 2/1 3/0 3/2 4/0 4/1 4/2 4/3
  lose   2/0

Level 30  goal=all style=3 group=2 hero=7
  tower  - | Poison -9
  tower  Eur M 6, Afr F 4 | Eur F 16
  tower  Afr M 30 | Eur F 60, Afr M 80 | Chest x2
  tower  Witch M 200 | Poison -300 | Devil M 500
  tower  Angel M 1500 | Pig F 700, Alien F 600
  boss   Skeleton F
  win    1/0 1/0 1/1 2/0 2/1 2/1 2/2 ~ 3/0 3/2 4/1 4/0 4/1
  lose   0/1
"""

KINDS = ["Eur", "Afr", "Ork", "Dog", "Cat", "Vampire", "Zombie", "Knight",
         "Pig", "Alien", "Skeleton", "Witch", "Wolf", "Monkey", "Devil", "Angel"]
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
                level = {"id": m.group(1), "towers": [], "boss": None, "roads": [], "flags": set(),
                         "stage": stages[-1]["number"]}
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
                    level["roads"].append(({"win": "Win", "lose": "Loose"}[result], sexes or "MF", rest.split()))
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
    return {"name": level["id"], "components": [{"type": "LevelController"}, camera_frame(level)],
            "children": children}


def camera_frame(level):
    """How far the camera looks past the hero's tower: a lone tower is centred; otherwise half a
    tower step, which frames two towers between them and, further on, keeps the tower behind the
    hero in sight for drops back to the rooms that moved there."""
    towers = len(level["towers"]) + (1 if level["boss"] else 0)
    x = 0.0 if towers == 1 else TOWER_X / 2
    return {"type": "LevelCameraFrame", "Offset": [x, 0, 0]}


def view(level):
    # The towers in sight around the one the camera is on: the second tower ahead sits at the
    # view's edge.
    return -1, 2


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


# ---- play ------------------------------------------------------------------------------------
# A model of the tower rules, enough to play a road: drops, the consume loop with its automatic
# next meeting when the rest of the tower is empty, the move of emptied rooms, the restriction,
# the goals and random floors. The game itself is the judge (ShippedLevelsTest); this catches a
# broken road before a build.

class Dead(Exception):
    pass


def random_towers(level):
    # Every way the random towers can come out: sizes and one pool entry a floor.
    import itertools
    hero = int(level["hero"])
    options = []
    for index, tower in enumerate(level["towers"]):
        if "random" not in tower:
            options.append([tower["rooms"]])
            continue
        lo, hi = tower["random"]
        ways = []
        for size in range(lo, max(hi, lo + 1)):
            floors = [i for i in range(size) if not (index == 0 and i == 0)]
            for pick in itertools.product(tower["pool"], repeat=len(floors)):
                rooms = [[] for _ in range(size)]
                for i, u in zip(floors, pick):
                    v = (index * hero - 1) * (i + 1)
                    u = dict(u, level=int(v / 2) if u["kind"] == "item" else v)
                    rooms[i] = [u]
                ways.append(rooms)
        options.append(ways)
    return [list(t) for t in itertools.product(*options)]


class Play:
    def __init__(self, level, towers, sex, wait=False):
        # wait: the player lets the hero go on by itself after each meeting (the checker's way);
        # otherwise every meeting after the first in a room takes a drop of its own.
        self.level, self.sex, self.wait = level, sex, wait
        self.index = 0
        self.power = int(level["hero"])
        self.rooms = []  # every room: tower, floor index (stale after moves), name, units
        for t, rooms in enumerate(towers):
            for f, units in enumerate(rooms):
                self.rooms.append({"tower": t, "floor": f, "name": f"{t}/{f}", "units": [dict(u) for u in units]})
        self.hero = {"kind": "hero"}
        self.current = self.room("0/0")
        self.current["units"].append(self.hero)
        self.camera = 0
        self.drops, self.pans = 0, [(0, 0)]  # (drops made when the camera is there, tower)
        self.end = None
        self.consume()
        if self.end:
            raise Error("the goal is met before any drop")

    def room(self, name):
        return next((r for r in self.rooms if r["name"] == name), None)

    def lane(self, t):
        return [r for r in self.rooms if r["tower"] == t]

    def order(self, t):
        # Bottom first: moved-in rooms go to the bottom.
        return sorted(self.lane(t), key=lambda r: r.get("pos", r["floor"]))

    def target(self, step):
        t, f = step.split("/")
        if f != "*":
            return self.room(step)
        held = [r for r in self.order(int(t)) if any(u is not self.hero for u in r["units"])]
        return held[0] if held else None

    def finished(self):
        chars = [u for r in self.rooms for u in r["units"] if u.get("kind") == "char"]
        if self.level["goal"] == "MakeAllCouples":
            return not any(u["sex"] != self.sex for u in chars)
        return not chars

    def clear_but(self, room):
        return all(not r["units"] for r in self.lane(room["tower"]) if r is not room)

    def owned(self, slow=False):
        # The camera does not step back a single tower.
        t = self.current["tower"]
        if self.index == t + 1:
            return
        if self.clear_but(self.current) and len(self.current["units"]) <= 1:
            self.camera = self.index = t
            self.pans.append((self.drops + (2 if slow else 1), t))

    def leave(self, room, unit):
        room["units"].remove(unit)
        room["units"].sort(key=lambda u: u.get("kind") != "item")

    def drop(self, room):
        cur = self.current
        if room is None:
            raise Error("no such room")
        # A drop made as soon as the hero is free sees the camera where it was before the last
        # drop: the pan that drop started takes a second, after a love longer still.
        seen = [c for ready, c in self.pans if ready <= self.drops][-1]
        self.drops += 1
        near, far = view(self.level)
        if not self.wait and not (seen + near <= room["tower"] <= seen + far):
            raise Error(f"room {room['name']} is off screen")
        if "restrict" in self.level["flags"] and room["floor"] >= cur["floor"]:
            for i in range(room["floor"], cur["floor"] - 1, -1):
                for r in self.lane(i):
                    if r["units"] and self.hero not in r["units"]:
                        raise Error(f"the restriction refuses {room['name']}")
        self.leave(cur, self.hero)
        if len(room["units"]) >= 3:
            raise Error(f"room {room['name']} is full")
        room["units"].append(self.hero)
        self.current = room
        if len(room["units"]) == 1:
            self.owned()
        into = room["tower"] - 1
        if room is not cur and cur["tower"] > 0 and cur["tower"] != into and not cur["units"]:
            if any(r["tower"] == into for r in self.rooms) or into >= 0:
                cur["tower"] = into
                cur["pos"] = min([r.get("pos", r["floor"]) for r in self.lane(into)] + [0]) - 1
                cur["name"] = "moved"
        self.consume()

    def settle(self):
        # "~" in a road: the player waits until the camera is still; meanwhile the hero goes on
        # by itself through its room while the rest of its tower is empty.
        # A room still holding someone would race the wait: the hero is free for the half second
        # before it goes on, so a road drops on its own room instead.
        if len(self.current["units"]) > 1 and not self.wait:
            raise Error("a wait with someone left in the hero's room")
        wait, self.wait = self.wait, True
        if len(self.current["units"]) > 1 and self.clear_but(self.current):
            self.consume()
        self.wait = wait
        self.pans = [(0, self.camera)]

    def consume(self):
        while True:
            unit = next((u for u in self.current["units"] if u is not self.hero), None)
            if unit is None:
                break
            if unit["kind"] == "char":
                if unit["level"] >= self.power:
                    self.end = "Loose"
                    return
                self.power += unit["level"]
                if unit["sex"] != self.sex:
                    self.kids = getattr(self, "kids", 0) + 1
            else:
                op = ITEMS[unit["item"]]
                if unit["item"] == "Hat":
                    self.skin = unit["skin"]
                self.power = self.power * unit["level"] if op == "x" else self.power + (
                    unit["level"] if op == "+" else -unit["level"])
                if self.power <= 0:
                    self.end = "Loose"
                    return
            self.leave(self.current, unit)
            if self.finished():
                break
            # With a boss waiting, a fight or a love goes straight to the closing step, which
            # does not move the camera; only items do.
            if unit["kind"] == "item" or not self.level["boss"]:
                self.owned(slow=unit["kind"] == "char" and unit["sex"] != self.sex)
            if self.wait and len(self.current["units"]) > 1 and self.clear_but(self.current):
                continue
            # The game meets the next unit by itself half a second later when the rest of the
            # tower is empty, unless the player drops first; a road always drops first.
            return
        if self.finished():
            self.end = "Win"
            if self.level["boss"]:
                self.kids = getattr(self, "kids", 0) + 1


def play_road(level, towers, sex, road):
    game = Play(level, towers, sex)
    for i, step in enumerate(road):
        if game.end == "Win" and step.endswith("*") and i == len(road) - 1:
            break  # a random tower drew no one: nothing is left to sweep
        if game.end:
            raise Error(f"the level ended ({game.end}) before drop {i} ({step})")
        if step == "~":
            game.settle()
            continue
        sweep = step.endswith("*")
        game.drop(game.target(step))
        while sweep and not game.end and game.target(step):
            game.drop(game.target(step))
    return game



def clone(game):
    twin = Play.__new__(Play)
    twin.__dict__.update(game.__dict__)
    twin.pans = list(game.pans)
    twin.rooms = []
    for r in game.rooms:
        units = [u if u is game.hero else dict(u) for u in r["units"]]
        copy = dict(r, units=units)
        twin.rooms.append(copy)
        if r is game.current:
            twin.current = copy
    return twin


def key(game):
    view = [c for ready, c in game.pans if ready <= game.drops][-1]
    pending = tuple((ready - game.drops, c) for ready, c in game.pans if ready > game.drops)
    return (game.power, game.current["name"], game.camera, view, pending, tuple(
        (r["name"], r["tower"], tuple(u.get("level", -1) if u is not game.hero else "h" for u in r["units"]))
        for r in game.rooms))


def targets(game):
    # Roads drop only onto rooms holding someone; the checker's count may use any room.
    return sorted({r["name"] for r in game.rooms
                   if r["name"] != "moved" and (game.wait or any(u is not game.hero for u in r["units"]))})


def solve(level, towers, sex, wait=False, limit=24):
    # The shortest road that wins: a breadth-first walk over the drops.
    frontier, seen = [([], Play(level, towers, sex, wait))], set()
    for _ in range(limit):
        following = []
        for road, game in frontier:
            for name in targets(game) + ([] if wait else ["~"]):
                nxt = clone(game)
                try:
                    if name == "~":
                        nxt.settle()
                    else:
                        nxt.drop(nxt.room(name))
                except Error:
                    continue
                if nxt.end == "Win":
                    return road + [name]
                k = key(nxt)
                if not nxt.end and k not in seen:
                    seen.add(k)
                    following.append((road + [name], nxt))
        frontier = following
    return None


def first_drops(level, towers, sex, wait=False):
    # The first drops that lose at once, of those the restriction lets through.
    game, lose, total = Play(level, towers, sex, wait), [], 0
    for name in targets(game):
        nxt = clone(game)
        try:
            nxt.drop(nxt.room(name))
        except Error:
            continue
        total += 1
        if nxt.end == "Loose":
            lose.append(name)
    return lose, total


def check(stages):
    bad = 0
    for stage in stages:
        for level in stage["levels"]:
            for result, sexes, road in level["roads"]:
                for sex in (SEX[s] for s in sexes):
                    for towers in random_towers(level):
                        try:
                            game = play_road(level, towers, sex, road)
                            if game.end != result:
                                raise Error(f"ends {game.end}, not {result}")
                            if result == "Win" and not getattr(game, "kids", 0):
                                raise Error("a win without a child")
                        except Error as e:
                            print(f"{level['id']}: {result} road {' '.join(road)} for a {sex} hero: {e}")
                            bad += 1
                            break
    return bad


def write_json(path, value):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(json.dumps(value, indent=2) + "\n")


def main():
    stages = parse(LEVELS)
    if "--solve" in sys.argv:
        # Per level and hero sex: the fewest drops when the player lets the hero go on by
        # itself (as the checker counts), the losing first drops, and a road that drops at once
        # after every meeting (the tests' way) for the first draw of the random towers.
        for stage in stages:
            for level in stage["levels"]:
                if sys.argv[-1] in ("--solve", level["id"]):
                    towers = random_towers(level)[0]
                    for sex in ("Male", "Female"):
                        fewest = solve(level, towers, sex, wait=True)
                        lose, total = first_drops(level, towers, sex, wait=True)
                        road = solve(level, towers, sex)
                        print(f"{level['id']:10} {sex[0]} fewest {len(fewest) if fewest else '-':>2} "
                              f"lose {len(lose)}/{total} {' '.join(lose):24} road {' '.join(road or ['none'])}")
        return
    if "--runs" in sys.argv:
        # The roads as ShippedLevelsTest's table rows, with the power and skin they end with.
        for stage in stages:
            for level in stage["levels"]:
                for n, (result, sexes, road) in enumerate(level["roads"]):
                    sex = SEX[sexes[0] if len(sexes) == 1 else "MF"[n % 2]]
                    towers = random_towers(level)
                    game = play_road(level, towers[0], sex, road)
                    power = str(game.power) if len(towers) == 1 else "std::nullopt"
                    skin = f', "{game.skin}"' if getattr(game, "skin", None) else ""
                    drops = ", ".join(f'"{d}"' for d in road)
                    print(f'LevelRun{{"{level["id"]}", "Eur{sex}", {{{drops}}}, "{result}", {power}{skin}}},')
        return
    if check(stages):
        raise SystemExit("gen-levels: some roads do not end as they say")
    if "--check" not in sys.argv:
        folder = os.path.join(ROOT, "Game/Prefabs/Levels")
        for name in os.listdir(folder):
            if name.endswith(".json"):
                os.remove(os.path.join(folder, name))
        for stage in stages:
            for level in stage["levels"]:
                write_json(f"Game/Prefabs/Levels/{level['id']}.json", level_template(level))
        write_json("Data/Levels.json", catalogue(stages))
        # The bosses and the random pools' characters the levels name, made from the base templates;
        # the ones no level names any more go first (Units/Boss itself is hand-made).
        units = os.path.join(ROOT, "Game/Prefabs/Units")
        for folder, keep in ((units, lambda n: not n.startswith("Boss") or n == "Boss.json"),
                             (os.path.join(units, "Random"), lambda n: False)):
            for name in os.listdir(folder):
                if name.endswith(".json") and not keep(name):
                    os.remove(os.path.join(folder, name))
        with open(os.path.join(ROOT, "Game/Prefabs/Units/CharacterAi.json")) as f:
            ai = json.load(f)
        for stage in stages:
            for level in stage["levels"]:
                if level["boss"] and level["boss"] != ("Vampire", "Female"):
                    kind, sex = level["boss"]
                    write_json(f"Game/Prefabs/Units/Boss{kind}{sex}.json", boss_template(kind, sex))
                for tower in level["towers"]:
                    for u in tower.get("pool", []):
                        asset = pool_template(u)["asset"]
                        if "/Random/" in asset:
                            copy = json.loads(json.dumps(ai))
                            copy["name"] = f"{u['type']}{u['sex']}"
                            unit = next(c for c in copy["components"] if c["type"] == "TowerChunkCharacterAi")
                            unit["Type"], unit["Sex"] = u["type"], u["sex"]
                            write_json(asset + ".json", copy)


if __name__ == "__main__":
    main()
