# Writes the kids' interface templates (Game/Prefabs/Kid/2D/Baby*Ui.json) from their scene
# templates: the same picture on the interface layer, breathing under an Animator, at the size
# the windows and cards were laid out for (a 240 x 280 picture centred on the template's origin).
# The template's own scale stays 1: the windows scale a picture relative to it.
import glob, json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rigkit import ASSETS as assets, UI_LAYER, node, write_json

PICTURE_SCALE = 200  # canvas units a world unit: a 1.2 x 1.4 unit baby is 240 x 280
CONTROLLER = "Game/Animations/Kid/Kid"

def sprite_of(scene_template):
    for c in scene_template.get("components", []):
        if c.get("type") == "SpriteRenderer":
            return c
    raise SystemExit(f"no sprite in {scene_template['name']}")

def centre_offset(sprite_path):
    """How far the picture's middle lies above its pivot, in world units."""
    with open(f"{assets}/{sprite_path}.svg.json") as f:
        pivot_y = json.load(f)["pivot"][1]
    with open(f"{assets}/{sprite_path}.svg") as f:
        head = f.read(200)
    height = float(head.split('height="')[1].split('"')[0]) / 100  # 100 pixels a unit
    return round((0.5 - pivot_y) * height, 4)

for path in sorted(glob.glob(f"{assets}/Game/Prefabs/Kid/3D/*.json")):
    with open(path) as f:
        scene = json.load(f)
    picture = sprite_of(scene)
    lift = centre_offset(picture["sprite"]["asset"])
    name = scene["name"] + "Ui"
    rig = node("Rig", [0, -lift * PICTURE_SCALE], scale=PICTURE_SCALE, children=[node("Body", [0, 0], [picture])])
    rig["layer"] = rig["children"][0]["layer"] = UI_LAYER
    write_json(f"{assets}/Game/Prefabs/Kid/2D/{name}.json", {
        "name": name, "layer": UI_LAYER,
        "components": [{"type": "CharacterKid"}, {"type": "Animator", "controller": {"asset": CONTROLLER}}],
        "children": [rig]})

# A baby's idle: a slow breath that squashes it a little on its feet.
os.makedirs(f"{assets}/Game/Animations/Kid", exist_ok=True)
write_json(f"{assets}/Game/Animations/Kid/Idle.anim.json", {"length": 1.6, "loop": True, "curves": [
    {"path": "Rig/Body", "property": "scale", "keys": [[0, [1, 1]], [0.8, [1.05, 0.95]], [1.6, [1, 1]]]}]})
write_json(f"{assets}/Game/Animations/Kid/Kid.controller.json", {
    "entry": "Idle", "states": [{"name": "Idle", "clip": "Game/Animations/Kid/Idle"}]})
print("ok")
