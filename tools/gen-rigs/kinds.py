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
    if "wings" in b:
        # one picture, mirrored for the right wing; a dead look's wings hang
        spr, color = b["wings"]
        torso_children += [node("WingL", [-0.08, 0.46], [sp(spr, color, 0)], rot=[0, 0, 18] if dead else None),
                           node("WingR", [0.08, 0.46], [sp(spr, color, 0)], rot=[0, 0, -18] if dead else None,
                                scale=[-1, 1, 1])]
    # Loose parts (a hat's crown, antennae, a halo) hang on a joint from the head or the torso
    # and swing as it moves; the picture sits at its rest angle on the joint's child.
    for name, where, spr, color, pos, rest, order in b.get("loose", []):
        loose = node(name, pos, None if dead else [joint(LOOSE_FROM[where], JOINT_TIP)],
                     children=[node("Pic", [0, 0], [sp(spr, color, order)], rot=[0, 0, rest] if rest else None)])
        (head_children if where == "Head" else torso_children).append(loose)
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

LOOSE_FROM = {"Head": "Hips/Torso/Head", "Torso": "Hips/Torso"}
JOINT_TIP = dict(JOINT_TAIL, LimitAngle=20)  # lighter parts on the head swing less far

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


BONE = "#f2eedc"
skeleton = lambda torso, extra: {
    "head": ("SkeletonHead", BONE), "face": ("SkeletonFaceLive", "SkeletonFaceDead"), "face_y": 0.3,
    "torso": torso, "arm": ("SkeletonArm", BONE, BONE), "leg": ("SkeletonLeg", BONE), "head_parts": extra}
KINDS["Skeleton"] = {
    "controller": HUMAN + "Human",
    "Male": (skeleton(("SkeletonTorso", BONE), []), {"head_parts": hat("#8fd060")}),
    "Female": (skeleton(("HumanTorsoFemale", "#6a3a8a"), bow("#ff4f7f", [0.24, 0.56])),
               {"torso": ("HumanTorsoFemale", "#d04a6a"), "head_parts": hat("#ffd23f")}),
}

# A witch loves too, so there is a wizard beside her: the same hat and nose, a robe and a beard.
WS = "#a8d08a"
def witch(torso, hat_color, extra):
    return {"head": ("HumanHead", WS), "face": ("WitchFaceLive", "WitchFaceDead"), "face_y": 0.28, "torso": torso,
            "arm": ("HumanArm", torso[1], WS), "leg": ("HumanLeg", "#3a2a3a"),
            "head_parts": extra + [("Brim", "WitchHatBrim", hat_color, [0, 0.58], None, 11, None)],
            "loose": [("Crown", "Head", "WitchHatCrown", hat_color, [0, 0.58], 0, 10)]}
BEARD = [("Beard", "WitchBeard", "#e8e8ee", [0, 0.12], None, 9, None)]
RED_HAIR = [("Hair", "HumanHairFemale", "#e0602a", [0, 0.34], None, 9, [1.1, 1, 1])]
KINDS["Witch"] = {
    "controller": HUMAN + "Human",
    "Male": (witch(("WitchRobe", "#3a5ab0"), "#3a5ab0", BEARD), {"__whole": witch(("WitchRobe", "#8a3ab0"), "#8a3ab0", BEARD)}),
    "Female": (witch(("HumanTorsoFemale", "#4a2a6a"), "#4a2a6a", RED_HAIR),
               {"__whole": witch(("HumanTorsoFemale", "#2a6a4a"), "#2a2a2a", RED_HAIR)}),
}

def furry(kind, face_y, fur, torso, legs, extra, tail_pos=(0.18, 0.04), scale=None):
    """A kind with a furry head and a tail on the human body, like the dogs and cats."""
    b = {"head": (kind + "Head", fur), "face": (kind + "FaceLive", kind + "FaceDead"), "face_y": face_y, "torso": torso,
         "arm": ("HumanArm", torso[1], fur), "leg": ("HumanLeg", legs), "tail": (kind + "Tail", fur, list(tail_pos), TAIL),
         "head_parts": extra}
    if scale:
        b["scale"] = scale
    return b
KINDS["Wolf"] = {
    "controller": "Game/Animations/Animal/Animal",
    "Male": (furry("Wolf", 0.28, "#8a909c", ("HumanTorsoMale", "#b03a30"), "#3a4a6a", [], scale=1.06),
             {"torso": ("HumanTorsoMale", "#3a7a4a"), "arm": ("HumanArm", "#3a7a4a", "#8a909c"), "head_parts": hat("#ffd23f", 0.74)}),
    "Female": (furry("Wolf", 0.28, "#b4a898", ("HumanTorsoFemale", "#4a8ac0"), "#b4a898", bow("#ff4f7f", [0.2, 0.66], -20)),
               {"torso": ("HumanTorsoFemale", "#c04a8a"), "arm": ("HumanArm", "#c04a8a", "#b4a898"), "head_parts": hat("#3fb0c0", 0.74)}),
}
KINDS["Pig"] = {
    "controller": "Game/Animations/Animal/Animal",
    "Male": (furry("Pig", 0.26, "#f4a8b8", ("HumanTorsoMale", "#3f6fb0"), "#5a4a3a", []),
             {"torso": ("HumanTorsoMale", "#e0a03a"), "arm": ("HumanArm", "#e0a03a", "#f4a8b8"), "head_parts": hat("#e04a3a", 0.62)}),
    "Female": (furry("Pig", 0.26, "#f8c0cc", ("HumanTorsoFemale", "#f0c040"), "#f8c0cc", bow("#d0306a", [0.24, 0.6])),
               {"torso": ("HumanTorsoFemale", "#5fb0e0"), "arm": ("HumanArm", "#5fb0e0", "#f8c0cc"), "head_parts": hat("#9a5fd0", 0.62)}),
}
KINDS["Monkey"] = {
    "controller": "Game/Animations/Animal/Animal",
    "Male": (furry("Monkey", 0.31, "#7a4e2a", ("HumanTorsoMale", "#d04040"), "#3b3b4a", []),
             {"torso": ("HumanTorsoMale", "#40a0d0"), "arm": ("HumanArm", "#40a0d0", "#7a4e2a"), "head_parts": hat("#ffd23f", 0.62)}),
    "Female": (furry("Monkey", 0.31, "#a06a3a", ("HumanTorsoFemale", "#40b0a0"), "#a06a3a", bow("#ff4f7f", [0.22, 0.62])),
               {"torso": ("HumanTorsoFemale", "#e0608a"), "arm": ("HumanArm", "#e0608a", "#a06a3a"), "head_parts": hat("#8fd060", 0.62)}),
}

AS = "#8ee06a"
def alien(torso, legs, ball, extra):
    return {"head": ("AlienHead", AS), "face": ("AlienFaceLive", "AlienFaceDead"), "face_y": 0.28, "torso": torso,
            "arm": ("HumanArm", torso[1], AS), "leg": ("HumanLeg", legs), "head_parts": extra,
            "loose": [("AntennaL", "Head", "AlienAntenna", ball, [-0.16, 0.66], 18, 6),
                      ("AntennaR", "Head", "AlienAntenna", ball, [0.16, 0.66], -18, 6)]}
KINDS["Alien"] = {
    "controller": HUMAN + "Human",
    "Male": (alien(("AlienTorso", "#c0c8d8"), "#c0c8d8", "#ffd23f", []),
             {"torso": ("AlienTorso", "#ff9f40"), "arm": ("HumanArm", "#ff9f40", AS), "leg": ("HumanLeg", "#ff9f40"),
              "head_parts": hat("#ff4f7f", 0.7)}),
    "Female": (alien(("HumanTorsoFemale", "#d070d0"), AS, "#ff7fbf", bow("#ff4f7f", [0.3, 0.56], -20)),
               {"torso": ("HumanTorsoFemale", "#40c0c0"), "arm": ("HumanArm", "#40c0c0", AS), "head_parts": hat("#ffd23f", 0.7)}),
}

DS = "#e0503c"
HORNS = [("Horns", "DevilHorns", "#f2e2b0", [0, 0.52], None, 6, None)]
def devil(torso, legs, extra):
    return {"head": ("DevilHead", DS), "face": ("DevilFaceLive", "DevilFaceDead"), "face_y": 0.28, "torso": torso,
            "arm": ("HumanArm", torso[1], DS), "leg": ("HumanLeg", legs), "tail": ("DevilTail", DS, [0.18, 0.04], TAIL),
            "head_parts": HORNS + extra, "scale": 1.04}
GOATEE = [("Goatee", "DevilGoatee", "#2a1a1a", [0, 0.1], None, 9, None)]
KINDS["Devil"] = {
    "controller": "Game/Animations/Animal/Animal",
    "Male": (devil(("HumanTorsoMale", "#2a2630"), "#2a2630", GOATEE),
             {"torso": ("HumanTorsoMale", "#5a2a8a"), "arm": ("HumanArm", "#5a2a8a", DS), "head_parts": hat("#ffd23f", 0.66)}),
    "Female": (devil(("HumanTorsoFemale", "#2a2630"), DS, [("Hair", "HumanHairFemale", "#2a1a1a", [0, 0.34], None, 9, None)]),
               {"torso": ("HumanTorsoFemale", "#e0a030"), "arm": ("HumanArm", "#e0a030", DS), "head_parts": bow("#ff4f7f", [0.22, 0.55])}),
}

ANS = "#f6d5b5"
def angel(torso, legs, hair):
    return {"head": ("HumanHead", ANS), "face": ("HumanFaceLive", "HumanFaceDead"), "face_y": 0.28, "torso": torso,
            "arm": ("HumanArm", torso[1], ANS), "leg": ("HumanLeg", legs), "wings": ("AngelWing", "#ffffff"),
            "head_parts": hair, "loose": [("Halo", "Head", "AngelHalo", "#ffd84a", [0, 0.8], 0, 11)]}
KINDS["Angel"] = {
    "controller": "Game/Animations/Angel/Angel",
    "Male": (angel(("HumanTorsoMale", "#eef2ff"), "#c8d4f0", [("Hair", "AngelCurls", "#f4c850", [0, 0.48], None, 9, None)]),
             {"torso": ("HumanTorsoMale", "#a8d8ff"), "arm": ("HumanArm", "#a8d8ff", ANS)}),
    "Female": (angel(("HumanTorsoFemale", "#dfe9ff"), ANS, [("Hair", "HumanHairFemale", "#f4c850", [0, 0.34], None, 9, None)]),
               {"torso": ("HumanTorsoFemale", "#ffc8e0"), "arm": ("HumanArm", "#ffc8e0", ANS),
                "head_parts": bow("#ff7fbf", [0.24, 0.56])}),
}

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

# Angels beat their wings: slowly while idle, fast in love (the left wing's tip goes up as its
# angle goes down; the right one is mirrored, so it turns the other way).
def flap(lift, beat, length):
    keys, t, i = [], 0.0, 0
    while t <= length + 1e-6:
        keys.append([round(t, 3), lift if i % 2 else 0])
        t += beat
        i += 1
    return [curve("Hips/Torso/WingL", "rotation", [[k, -v] for k, v in keys]),
            curve("Hips/Torso/WingR", "rotation", keys)]
for name, lift, beat in (("Idle", 14, 0.5), ("Love", 24, 0.125)):
    c = load_clip(name)
    c["curves"] += flap(lift, beat, c["length"])
    write_clip("Angel", name, c)
write_controller("Angel", ["Idle", "Love"])

# ---- Demo/Kinds: every kind, males above their females, each in one of the animations ----
SHOWN = ["Idle", "Attack", "Love", "Idle1", "Idle2", "Cry", "GetGift", "AttackEquip"]
ALL = ["Eur", "Afr"] + list(KINDS)
demo = {"name": "Kinds", "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [7, -1.6, -10],
     "components": [{"type": "Camera", "orthographicSize": 5.6, "backgroundColor": "#8FC8F2"}]}]}
for i, kind in enumerate(ALL):
    for s, sex in enumerate(("Male", "Female")):
        row, col = 2 * (i // 8) + s, i % 8
        anim = SHOWN[(col + 3 * row) % len(SHOWN)]
        demo["children"].append({"name": f"Character{kind}{sex} {anim}",
                                 "template": f"Game/Prefabs/Characters/3D/Character{kind}{sex}",
                                 "position": [2 * col, 1.2 - 2.65 * row, 0],
                                 "set": {"CharacterRiggedModel": {"_startAnim": anim}}})
write_json(f"{assets}/Demo/Kinds.json", demo)
print("ok")
