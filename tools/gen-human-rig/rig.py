# Writes the human rig: its templates and clips (rig.py) and its SVG parts (svgs.py).
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rigkit import ASSETS as root, look_skin, node, pale, sprite as sprite_at, write_character, write_json
anim_dir = f"{root}/Game/Animations/Human"
os.makedirs(anim_dir, exist_ok=True)
SPR = "Game/Sprites/Characters/Human/"

def sprite(name, color="#ffffff", order=0):
    return sprite_at(SPR + name, color, order)

def body(sex, skin, hair, shirt, legs, hat, face="HumanFaceLive", droop=False, extras=True):
    female = sex == "Female"
    hat_node = []
    if hat:
        kind, color = hat
        place = {"HumanCap": [0, 0.52], "HumanPartyHat": [0, 0.56], "HumanBow": [0.22, 0.55]}[kind]
        hat_node = [node("Hat", place, [sprite(kind, color, 10)], rot=[0, 0, -12] if kind == "HumanBow" else None)]
    head_children = [node("Face", [0, 0.28], [sprite(face, "#ffffff", 8)]),
                     node("Hair", [0, 0.34] if female else [0, 0.5], [sprite("HumanHair" + sex, hair, 9)])] + hat_node
    if extras:
        head_children.append(node("Tears", [0, 0], active=False, children=[
            node("TearL", [-0.12, 0.22], [sprite("HumanTear", "#ffffff", 11)]),
            node("TearR", [0.12, 0.22], [sprite("HumanTear", "#ffffff", 11)])]))
    arm_rot = 8 if droop else 0
    torso = node("Torso", [0, -0.04], [sprite("HumanTorso" + sex, shirt, 3)], children=[
        node("ArmL", [-0.3, 0.54], [sprite("HumanArm", shirt, 2)], rot=[0, 0, -arm_rot] if droop else None,
             children=[node("HandL", [0, -0.42], [sprite("HumanHand", skin, 2)])]),
        node("ArmR", [0.3, 0.54], [sprite("HumanArm", shirt, 5)], rot=[0, 0, arm_rot] if droop else None,
             children=[node("HandR", [0, -0.42], [sprite("HumanHand", skin, 6)],
                            # the holder sits at the anchor's point (0.4, 0.2): this puts it just past the fingers
                            children=[node("Wear", [-0.4, -0.34])] if extras else None)]),
        node("Head", [0, 0.6], [sprite("HumanHead", skin, 7)], rot=[0, 0, 12] if droop else None, children=head_children)])
    parts = [node("Hips", [0, 0.6], children=[
        node("LegL", [-0.12, 0], [sprite("HumanLeg", legs, 1)]),
        node("LegR", [0.12, 0], [sprite("HumanLeg", legs, 1)]),
        torso])]
    if extras:
        parts.append(node("Hearts", [0, 2.0], active=False, children=[
            node("Heart1", [-0.25, 0], [sprite("HumanHeart", "#ffffff", 12)]),
            node("Heart2", [0.25, 0.15], [sprite("HumanHeart", "#ffffff", 12)])]))
    return parts

KINDS = {
    "Eur": {"skin": "#f2c9a0", "hair": {"Male": "#7a4b22", "Female": "#e8b84a"}},
    "Afr": {"skin": "#8d5a3b", "hair": {"Male": "#2a1a12", "Female": "#3a2418"}},
}
# Three looks a kind: the skin ids the progress stores.
LOOKS = {
    "Male": [("Casual", "#3f7fd0", "#3b3b4a", None),
             ("Sport", "#e04a3a", "#2f3f5a", ("HumanCap", "#2f6fd0")),
             ("Party", "#4fbf6f", "#6a4a8a", ("HumanPartyHat", "#ff7fbf"))],
    "Female": [("Casual", "#e0608a", None, None),
               ("Sport", "#3fb0c0", None, ("HumanCap", "#ffd23f")),
               ("Party", "#9a5fd0", None, ("HumanBow", "#ff4f7f"))],
}
for kind, k in KINDS.items():
    for sex in ("Male", "Female"):
        name = f"Character{kind}{sex}"
        skin, hair = k["skin"], k["hair"][sex]
        looks = []
        skins = []
        for i, (look, shirt, legs, hat) in enumerate(LOOKS[sex]):
            looks.append(node(look, [0, 0], [{"type": "Animator", "controller": {"asset": "Game/Animations/Human/Human"}}],
                              children=body(sex, skin, hair, shirt, legs or skin, hat), active=(i == 0)))
            skins.append(look_skin(look))
        shirt0, legs0 = LOOKS[sex][0][1], LOOKS[sex][0][2] or skin
        death = node("Death", [0, 0], active=False,
                     children=body(sex, pale(skin), pale(hair), pale(shirt0), pale(legs0), None, "HumanFaceDead", True, False))
        write_character(name, looks, skins, death)

# ---- clips: paths from the look that carries the animator ----
H, T, HEAD, AL, AR, LL, LR = "Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL", "Hips/Torso/ArmR", "Hips/LegL", "Hips/LegR"
def curve(path, prop, keys, interp=None):
    c = {"path": path, "property": prop, "keys": keys}
    if interp: c["interpolation"] = interp
    return c
def clip(name, length, loop, curves):
    write_json(f"{anim_dir}/{name}.anim.json", {"length": length, "loop": loop, "curves": curves})

clip("Idle", 2.0, True, [  # breathing
    curve(T, "scale", [[0, [1, 1]], [1, [1.02, 1.035]], [2, [1, 1]]]),
    curve(HEAD, "position", [[0, [0, 0.6]], [1, [0, 0.618]], [2, [0, 0.6]]]),
    curve(AL, "rotation", [[0, 0], [1, -4], [2, 0]]),
    curve(AR, "rotation", [[0, 0], [1, 4], [2, 0]])])
clip("Idle1", 1.4, False, [  # a wave
    curve(AR, "rotation", [[0, 0], [0.3, 150], [0.5, 125], [0.7, 155], [0.9, 125], [1.1, 150], [1.4, 0]]),
    curve(HEAD, "rotation", [[0, 0], [0.3, -6], [1.1, -6], [1.4, 0]])])
clip("Idle2", 1.6, False, [  # a look round
    curve(HEAD, "rotation", [[0, 0], [0.4, 12], [0.7, 12], [1.1, -12], [1.6, 0]]),
    curve(T, "rotation", [[0, 0], [0.4, 3], [1.1, -3], [1.6, 0]]),
    curve(H, "position", [[0, [0, 0.6]], [0.4, [0.03, 0.6]], [1.1, [-0.03, 0.6]], [1.6, [0, 0.6]]])])
clip("Attack", 0.6, False, [  # a punch; it lands at 0.35
    curve(H, "position", [[0, [0, 0.6]], [0.15, [-0.05, 0.6]], [0.35, [0.12, 0.58]], [0.6, [0, 0.6]]]),
    curve(T, "rotation", [[0, 0], [0.15, 8], [0.35, -12], [0.6, 0]]),
    curve(AR, "rotation", [[0, 0], [0.15, -30], [0.35, 100], [0.45, 95], [0.6, 0]]),
    curve(AL, "rotation", [[0, 0], [0.35, -20], [0.6, 0]]),
    curve(LL, "rotation", [[0, 0], [0.35, -10], [0.6, 0]]),
    curve(LR, "rotation", [[0, 0], [0.35, 10], [0.6, 0]])])
clip("AttackEquip", 0.7, False, [  # an overhead swing of what the hand holds; it lands at 0.4
    curve(H, "position", [[0, [0, 0.6]], [0.25, [-0.04, 0.62]], [0.4, [0.08, 0.58]], [0.7, [0, 0.6]]]),
    curve(T, "rotation", [[0, 0], [0.25, 6], [0.4, -14], [0.7, 0]]),
    curve(AR, "rotation", [[0, 0], [0.25, 170], [0.4, 60], [0.5, 55], [0.7, 0]]),
    curve(AL, "rotation", [[0, 0], [0.4, -15], [0.7, 0]])])
clip("Love", 1.0, True, [  # a happy hop under rising hearts
    curve(H, "position", [[0, [0, 0.6]], [0.25, [0, 0.82]], [0.5, [0, 0.6]], [1.0, [0, 0.6]]]),
    curve(AL, "rotation", [[0, 0], [0.25, -40], [0.5, 0]]),
    curve(AR, "rotation", [[0, 0], [0.25, 40], [0.5, 0]]),
    curve("Hearts", "active", [[0, True]]),
    curve("Hearts/Heart1", "position", [[0, [-0.25, 0]], [1, [-0.32, 0.4]]]),
    curve("Hearts/Heart1", "scale", [[0, 0.6], [0.5, 1.1], [1, 0.4]]),
    curve("Hearts/Heart2", "position", [[0, [0.25, 0.15]], [1, [0.34, 0.5]]]),
    curve("Hearts/Heart2", "scale", [[0, 1.0], [0.5, 0.7], [1, 1.1]])])
clip("Cry", 1.2, True, [  # a sob: head down, shoulders shaking, tears
    curve(HEAD, "position", [[0, [0, 0.57]]]),
    curve(HEAD, "rotation", [[0, 0], [0.3, 5], [0.9, -5], [1.2, 0]]),
    curve(T, "scale", [[0, [1, 1]], [0.15, [1.02, 0.96]], [0.3, [1, 1]], [0.45, [1.02, 0.96]], [0.6, [1, 1]], [1.2, [1, 1]]]),
    curve(AL, "rotation", [[0, 12]]),
    curve(AR, "rotation", [[0, -12]]),
    curve(HEAD + "/Tears", "active", [[0, True]]),
    curve(HEAD + "/Tears/TearL", "position", [[0, [-0.12, 0.22]], [0.6, [-0.15, -0.05]], [0.6, [-0.12, 0.22]], [1.2, [-0.15, -0.05]]]),
    curve(HEAD + "/Tears/TearR", "position", [[0, [0.14, 0.08]], [0.3, [0.15, -0.05]], [0.3, [0.12, 0.22]], [0.9, [0.15, -0.05]], [0.9, [0.12, 0.22]], [1.2, [0.14, 0.08]]])])
clip("GetGift", 0.9, False, [  # both hands up, with a little hop
    curve(AL, "rotation", [[0, 0], [0.3, -150], [0.6, -150], [0.9, 0]]),
    curve(AR, "rotation", [[0, 0], [0.3, 150], [0.6, 150], [0.9, 0]]),
    curve(H, "position", [[0, [0, 0.6]], [0.3, [0, 0.75]], [0.5, [0, 0.6]], [0.9, [0, 0.6]]])])

ctrl = {"entry": "Idle", "parameters": {"Love": False},
        "states": [{"name": n, "clip": "Game/Animations/Human/" + n} for n in
                   ["Idle", "Idle1", "Idle2", "Attack", "AttackEquip", "Love", "Cry", "GetGift"]],
        "transitions": [{"from": n, "to": "Idle", "atEnd": True} for n in ["Idle1", "Idle2", "Attack", "AttackEquip", "GetGift"]]
                       + [{"from": "Any", "to": "Love", "when": {"Love": True}}]}
write_json(f"{anim_dir}/Human.controller.json", ctrl)
print("ok")
