# Writes the rigs of the other kinds (Ork, Dog, Cat, Vampire, Zombie, Knight): their templates,
# the clips where a kind moves unlike a human, and those kinds' controllers. Run parts.py for the
# SVG parts first, and tools/gen-human-rig/rig.py before this: the kinds share the human skeleton
# and reuse its clips, read here from the files that script writes.
import json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rigkit import ASSETS as assets, JOINT_TAIL, hexmix, joint, look_skin, node, pale, sprite, write_character, write_json
HUMAN = "Game/Animations/Human/"
H_SPR = "Game/Sprites/Characters/Human/"

def part(kind, name):
    return H_SPR + name if name.startswith("Human") else f"Game/Sprites/Characters/{kind}/{name}"

def body(kind, b, dead=False):
    """One whole look on the human skeleton; b holds the kind's parts and colours.
    A dead look: pale colours, crossed-out face, drooping arms and head, no tears, hearts or anchor."""
    tint = (lambda c: pale(c)) if dead else (lambda c: c)
    sp = lambda name, color, order: sprite(part(kind, name), tint(color), order)
    head_children = [node("Face", [0, b["face_y"]], [sp(b["face"][1] if dead else b["face"][0], "#ffffff", 8)])]
    for name, spr, color, pos, rot, order, scale in b.get("head_parts", []):
        head_children.append(node(name, pos, [sp(spr, color, order)], rot=[0, 0, rot] if rot else None, scale=scale))
    if not dead:
        head_children.append(node("Tears", [0, 0], active=False, children=[
            node("TearL", [-0.12, 0.22], [sp("HumanTear", "#ffffff", 11)]),
            node("TearR", [0.12, 0.22], [sp("HumanTear", "#ffffff", 11)])]))
    rest = 8 if dead else b.get("arm_rest", 0)
    sx = b.get("shoulder", 0.3)
    arm, arm_color, hand_color = b["arm"]
    torso_children = []
    if "cape" in b:
        torso_children.append(node("Cape", [0, 0.56], [sp(b["cape"][0], b["cape"][1], 0)]))
    torso_children += [
        node("ArmL", [-sx, 0.54], [sp(arm, arm_color, 2)], rot=[0, 0, -rest] if rest else None,
             children=[node("HandL", [0, -0.42], [sp("HumanHand", hand_color, 2)])]),
        node("ArmR", [sx, 0.54], [sp(arm, arm_color, 5)], rot=[0, 0, rest] if rest else None,
             children=[node("HandR", [0, -0.42], [sp("HumanHand", hand_color, 6)],
                            # the holder sits at the anchor's point (0.4, 0.2): this puts it just past the fingers
                            children=None if dead else [node("Wear", [-0.4, -0.34])])]),
        node("Head", [0, b.get("neck", 0.6)], [sp(b["head"][0], b["head"][1], 7)], rot=[0, 0, 12] if dead else None,
             children=head_children)]
    hips = [node("LegL", [-0.12, 0], [sp(b["leg"][0], b["leg"][1], 1)], scale=b.get("leg_scale")),
            node("LegR", [0.12, 0], [sp(b["leg"][0], b["leg"][1], 1)], scale=b.get("leg_scale"))]
    if "tail" in b:
        # The tail hangs from the hip on a joint that swings it as the body moves and turns; its
        # picture sits at its rest angle on the child the wag animates.
        spr, color, pos, rot = b["tail"]
        hips.append(node("Tail", pos, None if dead else [joint("Hips/Torso", JOINT_TAIL)],
                         children=[node("Wag", [0, 0], [sp(spr, color, 0)], rot=[0, 0, rot])]))
    hips.append(node("Torso", [0, -0.04], [sp(b["torso"][0], b["torso"][1], 3)], children=torso_children))
    parts = [node("Hips", [0, 0.6], children=hips)]
    if not dead:
        parts.append(node("Hearts", [0, 2.0], active=False, children=[
            node("Heart1", [-0.25, 0], [sp("HumanHeart", "#ffffff", 12)]),
            node("Heart2", [0.25, 0.15], [sp("HumanHeart", "#ffffff", 12)])]))
    return parts

def look(b, **changes):
    out = dict(b)
    for k, v in changes.items():
        out[k] = out.get(k, []) + v if k == "head_parts" else v
    return out

def hat(color, y=0.6):
    return [("Hat", "HumanPartyHat", color, [0, y], None, 10, None)]
def bow(color, pos, rot=-12, order=10):
    return [("Bow", "HumanBow", color, pos, rot, order, None)]

# ---- the kinds: a base look a sex, then the second look's changes ----
KINDS = {}

ork = lambda skin, torso, legs, hair: {
    "head": ("OrkHead", skin), "face": ("OrkFaceLive", "OrkFaceDead"), "face_y": 0.31, "neck": 0.64,
    "torso": torso, "shoulder": 0.37 if torso[0] == "OrkTorso" else 0.3, "arm": ("OrkArm", skin, skin),
    "leg": ("HumanLeg", legs), "leg_scale": [1.25, 1, 1], "head_parts": hair, "scale": 1.12}
OS = "#7cb342"
KINDS["Ork"] = {
    "controller": HUMAN + "Human",
    "Male": (ork(OS, ("OrkTorso", "#8a5a32"), "#5a4a3a", [("Hair", "OrkHairMale", "#2a2a2a", [0, 0.58], None, 9, None)]),
             {"torso": ("OrkTorso", "#c04a3a"), "head_parts": hat("#ffd23f", 0.62)}),
    "Female": (ork(OS, ("HumanTorsoFemale", "#d07a3a"), OS,
                   [("Hair", "HumanHairFemale", "#3a2a1a", [0, 0.36], None, 9, [1.1, 1, 1])] + bow("#ff4f7f", [0.26, 0.58])),
               {"torso": ("HumanTorsoFemale", "#8a4fc0"), "head_parts": hat("#4fd0ff", 0.62)}),
}

TAIL = -50  # a tail's rest angle: out past the hip, where the wag shows
def dog(fur, ears, torso, legs, extra):
    return {"head": ("DogHead", fur), "face": ("DogFaceLive", "DogFaceDead"), "face_y": 0.26, "torso": torso,
            "arm": ("HumanArm", torso[1], fur), "leg": ("HumanLeg", legs), "tail": ("DogTail", fur, [0.18, 0.04], TAIL),
            "head_parts": [("EarL", "DogEar", ears, [-0.27, 0.5], -15, 9, None),
                           ("EarR", "DogEar", ears, [0.27, 0.5], 15, 9, [-1, 1, 1])] + extra}
KINDS["Dog"] = {
    "controller": "Game/Animations/Animal/Animal",
    "Male": (dog("#b07a48", "#6a4426", ("HumanTorsoMale", "#3f7fd0"), "#4a5a7a", []),
             {"torso": ("HumanTorsoMale", "#e0a03a"), "arm": ("HumanArm", "#e0a03a", "#b07a48"), "head_parts": hat("#e04a3a")}),
    "Female": (dog("#e6c89a", "#a0704a", ("HumanTorsoFemale", "#e0608a"), "#e6c89a", bow("#ff4f7f", [-0.24, 0.56], 12)),
               {"torso": ("HumanTorsoFemale", "#5fb0e0"), "arm": ("HumanArm", "#5fb0e0", "#e6c89a"), "head_parts": hat("#ffd23f")}),
}

def cat(fur, torso, legs, extra):
    return {"head": ("CatHead", fur), "face": ("CatFaceLive", "CatFaceDead"), "face_y": 0.31, "torso": torso,
            "arm": ("HumanArm", torso[1], fur), "leg": ("HumanLeg", legs), "tail": ("CatTail", fur, [0.16, 0.02], TAIL),
            "head_parts": extra}
KINDS["Cat"] = {
    "controller": "Game/Animations/Animal/Animal",
    "Male": (cat("#f0a04a", ("HumanTorsoMale", "#4fa06f"), "#3b3b4a", []),
             {"torso": ("HumanTorsoMale", "#d04a6a"), "arm": ("HumanArm", "#d04a6a", "#f0a04a"), "head_parts": hat("#3fb0c0")}),
    "Female": (cat("#b8b8c8", ("HumanTorsoFemale", "#ff8fb8"), "#b8b8c8", bow("#ff4f7f", [0.22, 0.64], -20)),
               {"torso": ("HumanTorsoFemale", "#9a5fd0"), "arm": ("HumanArm", "#9a5fd0", "#b8b8c8"), "head_parts": hat("#ffd23f")}),
}

VS = "#e6e4f0"
vamp = lambda torso, arm, legs, hair, cape: {
    "head": ("VampireHead", VS), "face": ("VampireFaceLive", "VampireFaceDead"), "face_y": 0.28, "torso": torso,
    "arm": ("HumanArm", arm, VS), "leg": ("HumanLeg", legs), "cape": ("VampireCape", cape), "head_parts": hair}
KINDS["Vampire"] = {
    "controller": HUMAN + "Human",
    "Male": (vamp(("VampireTorso", "#ffffff"), "#241c2e", "#241c2e",
                  [("Hair", "VampireHairMale", "#1e1a28", [0, 0.5], None, 9, None)], "#ffffff"),
             {"cape": ("VampireCape", "#b0a0ff"), "head_parts": hat("#c0142e")}),
    "Female": (vamp(("HumanTorsoFemale", "#8a1030"), "#8a1030", "#3a2a3a",
                    [("Hair", "HumanHairFemale", "#1e1a28", [0, 0.34], None, 9, None)] + bow("#e0304a", [0.22, 0.55]), "#ffffff"),
               {"torso": ("HumanTorsoFemale", "#4a2a6a"), "arm": ("HumanArm", "#4a2a6a", VS), "head_parts": hat("#e0304a")}),
}

ZS = "#9fb38a"
zombie = lambda torso, legs, hair: {
    "head": ("HumanHead", ZS), "face": ("ZombieFaceLive", "ZombieFaceDead"), "face_y": 0.27, "torso": torso,
    "arm": ("HumanArm", ZS, ZS), "leg": ("HumanLeg", legs), "arm_rest": 80, "head_parts": hair}
KINDS["Zombie"] = {
    "controller": "Game/Animations/Zombie/Zombie",
    "Male": (zombie(("ZombieTorsoMale", "#6f84a8"), "#6a5a48", [("Hair", "ZombieHairMale", "#4a4a3a", [0, 0.5], None, 9, None)]),
             {"torso": ("ZombieTorsoMale", "#b07a9a"), "head_parts": hat("#8fd060")}),
    "Female": (zombie(("ZombieTorsoFemale", "#a08ab0"), ZS,
                      [("Hair", "ZombieHairFemale", "#8a6a4a", [0, 0.34], None, 9, None)] + bow("#d05a6a", [0.22, 0.55])),
               {"torso": ("ZombieTorsoFemale", "#7aa09a"), "head_parts": hat("#ffd23f")}),
}

KS = "#f2c9a0"
def knight(sex, armour, plume, hair):
    return {"head": ("HumanHead", KS), "face": ("HumanFaceLive", "HumanFaceDead"), "face_y": 0.28,
            "torso": ("KnightTorso" + sex, armour), "arm": ("KnightArm", armour, hexmix(armour, "#7f8896", 0.5)),
            "leg": ("HumanLeg", hexmix(armour, "#9aa3b0", 0.6)), "scale": 1.06,
            "head_parts": hair + [("Helmet", "KnightHelmet", armour, [0, 0], None, 10, None),
                                  ("Plume", "KnightPlume", plume, [0, 0.66], None, 9, None)]}
GOLD = "#ffd870"
KNIGHT_HAIR = [("Hair", "HumanHairFemale", "#e8b84a", [0, 0.34], None, 9, None)] + bow("#ff4f7f", [0, 0.68], 0, 11)  # tied round the plume
KINDS["Knight"] = {
    "controller": HUMAN + "Human",
    "Male": (knight("Male", "#ffffff", "#d03a3a", []), {}),
    "Female": (knight("Female", "#ffffff", "#ff7fbf", KNIGHT_HAIR), {}),
}
# the knights' second look is gilded armour under another plume
for sex, hair, plume in (("Male", [], "#3a6ad0"), ("Female", KNIGHT_HAIR, "#9a5fd0")):
    KINDS["Knight"][sex] = (KINDS["Knight"][sex][0], {"__whole": knight(sex, GOLD, plume, hair)})

for kind, k in KINDS.items():
    for sex in ("Male", "Female"):
        name = f"Character{kind}{sex}"
        base, second = k[sex]
        second = second["__whole"] if "__whole" in second else look(base, **second)
        looks, skins = [], []
        for i, (lname, b) in enumerate((("Casual", base), ("Party", second))):
            s = b.get("scale")
            looks.append(node(lname, [0, 0], [{"type": "Animator", "controller": {"asset": k["controller"]}}],
                              children=body(kind, b), active=(i == 0), scale=[s, s, s] if s else None))
            skins.append(look_skin(lname))
        s = base.get("scale")
        death = node("Death", [0, 0], active=False, children=body(kind, base, dead=True), scale=[s, s, s] if s else None)
        write_character(name, looks, skins, death)

# ---- clips and controllers ----
def load_clip(name):
    with open(f"{assets}/{HUMAN}{name}.anim.json") as f:
        return json.load(f)
def write_clip(folder, name, c):
    os.makedirs(f"{assets}/Game/Animations/{folder}", exist_ok=True)
    write_json(f"{assets}/Game/Animations/{folder}/{name}.anim.json", c)
def write_controller(folder, own):
    with open(f"{assets}/{HUMAN}Human.controller.json") as f:
        ctrl = json.load(f)
    for st in ctrl["states"]:
        if st["name"] in own:
            st["clip"] = f"Game/Animations/{folder}/{st['name']}"
    write_json(f"{assets}/Game/Animations/{folder}/{folder}.controller.json", ctrl)
def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}
def wag(rest, swing, beat, length):
    keys, t, i = [], 0.0, 0
    while t <= length + 1e-6:
        keys.append([round(t, 3), rest + (swing if i % 2 else 0)])
        t += beat
        i += 1
    return curve("Hips/Tail/Wag", "rotation", keys)

# Dogs and cats: the human moves with a wagging tail while idle and in love.
for name, beat in (("Idle", 0.5), ("Love", 0.125)):
    c = load_clip(name)
    c["curves"].append(wag(TAIL, 24, beat, c["length"]))
    write_clip("Animal", name, c)
write_controller("Animal", ["Idle", "Love"])

# Zombies hold their arms out in front: every human arm angle is squeezed into the arc between
# that rest angle and straight up, so a wave or a punch still reads from the raised arms.
REST = 80
def squeeze(v, side):
    return side * REST + v * (180 - REST) / 180
zombie_clips = ["Idle1", "Idle2", "Attack", "AttackEquip", "Love", "Cry", "GetGift"]
for name in zombie_clips:
    c = load_clip(name)
    for cv in c["curves"]:
        side = {"Hips/Torso/ArmL": -1, "Hips/Torso/ArmR": 1}.get(cv["path"])
        if side and cv["property"] == "rotation":
            for key in cv["keys"]:
                key[1] = round(squeeze(key[1], side), 2)
    write_clip("Zombie", name, c)
T, HEAD, AL, AR = "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL", "Hips/Torso/ArmR"
write_clip("Zombie", "Idle", {"length": 2.4, "loop": True, "curves": [  # a slow sway, head lolling, arms bobbing
    curve(T, "rotation", [[0, 0], [0.6, 3], [1.8, -3], [2.4, 0]]),
    curve(T, "scale", [[0, [1, 1]], [1.2, [1.02, 1.03]], [2.4, [1, 1]]]),
    curve(HEAD, "rotation", [[0, 6], [1.2, -5], [2.4, 6]]),
    curve(AL, "rotation", [[0, -REST], [0.6, -REST - 6], [1.2, -REST], [1.8, -REST + 4], [2.4, -REST]]),
    curve(AR, "rotation", [[0, REST], [0.6, REST - 4], [1.2, REST], [1.8, REST + 6], [2.4, REST]])]})
write_controller("Zombie", ["Idle"] + zombie_clips)

# ---- Demo/Kinds: males above, females below, each in one of the animations ----
SHOWN = {"Male": ["Attack", "Idle", "Love", "Idle1", "Idle", "AttackEquip"],
         "Female": ["Idle2", "Cry", "Idle", "GetGift", "Idle", "Idle"]}
demo = {"name": "Kinds", "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.6, -10],
     "components": [{"type": "Camera", "orthographicSize": 3.2, "backgroundColor": "#8FC8F2"}]}]}
for sex, y in (("Male", 0.9), ("Female", -2.1)):
    for i, kind in enumerate(KINDS):
        demo["children"].append({"name": f"Character{kind}{sex} {SHOWN[sex][i]}",
                                 "template": f"Game/Prefabs/Characters/3D/Character{kind}{sex}",
                                 "position": [-5 + 2 * i, y, 0],
                                 "set": {"CharacterRiggedModel": {"_startAnim": SHOWN[sex][i]}}})
write_json(f"{assets}/Demo/Kinds.json", demo)
print("ok")
