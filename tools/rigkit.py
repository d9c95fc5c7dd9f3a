# What the rig generators (tools/gen-human-rig, tools/gen-rigs) share: the SVG part writer, the
# template node builders, the colour mix and the rigged character's template. They put tools/ on
# the import path and write no bytecode, so running them leaves the tree as it was.
import json, os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def svg(folder, name, w, h, body, pivot, comment):
    """One part: the SVG and the sprite settings beside it."""
    os.makedirs(folder, exist_ok=True)
    with open(f"{folder}/{name}.svg", "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(f'  <!-- {comment} -->\n')
        for line in body:
            f.write("  " + line + "\n")
        f.write("</svg>\n")
    with open(f"{folder}/{name}.svg.json", "w") as f:
        json.dump({"pixelsPerUnit": 100, "pivot": pivot}, f)
        f.write("\n")


def hexmix(a, b, t):
    a = [int(a[i:i+2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i+2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def pale(c):
    """The dead look's colour: most of the way to a cold grey."""
    return hexmix(c, "#d4d8e0", 0.6)


def sprite(path, color, order):
    return {"type": "SpriteRenderer", "sprite": {"asset": path}, "color": color, "sortingOrder": order}


def node(name, pos=None, comps=None, children=None, active=None, rot=None, scale=None):
    n = {"name": name}
    if pos is not None: n["position"] = pos
    if rot is not None: n["rotation"] = rot
    if scale is not None: n["scale"] = scale
    if active is not None: n["active"] = active
    if comps: n["components"] = comps
    if children: n["children"] = children
    return n


ROWS = [("Idle", ["Idle"], 0), ("Idle1", ["Idle1"], 0), ("Idle2", ["Idle2"], 0), ("Attack", ["Attack"], 0.35),
        ("AttackEquip", ["AttackEquip"], 0.4), ("Love", ["Love"], 0.5), ("Cry", ["Cry"], 0.5),
        ("GetGift", ["GetGift"], 0.3)]


def look_skin(name):
    """A look's entry in the skin rig: its object and the anchor its hand holds things at."""
    return {"Name": name, "Object": {"ref": f"Live/{name}"}, "Wear": {"ref": f"Live/{name}/Hips/Torso/ArmR/HandR/Wear"}}


def write_character(name, looks, skins, death):
    """A rigged character's template: its looks under Live, the dead look beside them."""
    template = {
        "name": name,
        "components": [{"type": "CharacterRiggedModel", "_audio": [], "_live": {"ref": "Live"}, "_death": {"ref": "Death"},
                        "_startAnim": "Idle",
                        "_animations": [{"Key": a, "Animations": b, "ActionTime": t} for a, b, t in ROWS]}],
        "children": [node("Live", [0, 0], [{"type": "SkinRig", "_skins": skins}], children=looks), death],
    }
    write_json(f"{ASSETS}/Game/Prefabs/Characters/3D/{name}.json", template)
    write_character_ui(template)


# ---- interface variants: the same rigs, standing in a window ----
UI_LAYER = 5
UI_CHARACTER_SCALE = 150  # canvas units a world unit: a grown-up stands about 300 tall


def on_ui_layer(n):
    """A copy of a node tree with every node on the interface's render layer."""
    out = dict(n)
    out["layer"] = UI_LAYER
    if "children" in n:
        out["children"] = [on_ui_layer(c) for c in n["children"]]
    return out


def write_character_ui(template):
    """The character's interface template: its scene rig on the interface layer, at a canvas size."""
    name = template["name"] + "Ui"
    ui = {"name": name, "layer": UI_LAYER, "scale": UI_CHARACTER_SCALE}
    ui.update({k: v for k, v in on_ui_layer(template).items() if k not in ui})
    write_json(f"{ASSETS}/Game/Prefabs/Characters/2D/{name}.json", ui)
