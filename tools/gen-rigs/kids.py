# Draws every child of the catalogues as a cut-out baby and writes its two templates: the scene
# one (Game/Prefabs/Kid/3D/Baby<Id>) and the interface one (Game/Prefabs/Kid/2D/Baby<Id>Ui), the
# same rig on the interface layer at the size the windows and cards were laid out for (a 240 x 280
# picture centred on the template's origin; the template's own scale stays 1, the windows scale a
# picture relative to it).
#
# A child of two kinds is named after its couple (tools/gen-catalogues.py writes the catalogues:
# run it first). The baby takes the first kind's face and adds the second kind's mark (ears, a
# tail, fangs, tusks, stitches, a helmet, the skin tone) and its colour on the swaddle, so a
# child reads as the mix of its parents.
#
# Every part is drawn in the baby's own 120 x 140 picture space (y down, feet at 60, 135.8) and
# cut to its own box, so a part's position in the rig is simply its pivot in that space.
import json, os, shutil, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rigkit import ASSETS as assets, UI_LAYER, hexmix, node, on_ui_layer, write_json

PICTURE_SCALE = 200  # canvas units a world unit: a 1.2 x 1.4 unit baby is 240 x 280
PICTURE_W, PICTURE_H = 120, 140
FEET = (60, 135.8)  # the template's origin in picture space
CONTROLLER = "Game/Animations/Kid/Kid"
INK = 'stroke="#2a1d14" stroke-width="4" stroke-linejoin="round"'
KIND_NAMES = {0: "Eur", 1: "Afr", 2: "Ork", 3: "Dog", 4: "Cat", 25: "Vampire", 54: "Zombie", 72: "Knight",
              24: "Skeleton", 26: "Witch", 27: "Wolf", 11: "Pig", 16: "Alien", 55: "Devil", 69: "Angel", 34: "Monkey"}

# kind: skin, swaddle, hair or fur
PALETTE = {
    "Eur": ("#f2c9a0", "#3f7fd0", "#7a4b22"),
    "Afr": ("#8a5a3b", "#e0a030", "#1d1d1d"),
    "Ork": ("#7fae4a", "#6b4a2a", "#3d5a22"),
    "Dog": ("#c99a62", "#d04a3f", "#7a5430"),
    "Cat": ("#f0a860", "#6a5ad0", "#c0702a"),
    "Vampire": ("#e8e4ee", "#2a2330", "#1d1d1d"),
    "Zombie": ("#9fc08a", "#6c7a58", "#4a3a2a"),
    "Knight": ("#f2c9a0", "#9aa4b0", "#c8a030"),
    "Skeleton": ("#f2eedc", "#6a3a8a", "#f2eedc"),
    "Witch": ("#a8d08a", "#4a2a6a", "#e0602a"),
    "Wolf": ("#8a909c", "#b03a30", "#5a606c"),
    "Pig": ("#f4a8b8", "#3f6fb0", "#f4a8b8"),
    "Alien": ("#8ee06a", "#c0c8d8", "#5aa040"),
    "Devil": ("#e0503c", "#2a2630", "#2a1a1a"),
    "Angel": ("#f6d5b5", "#dfe9ff", "#f4c850"),
    "Monkey": ("#7a4e2a", "#d04040", "#7a4e2a"),
}

# What each kind looks like on its own baby, and the mark it leaves on a mixed one.
OWN = {
    "Eur": {"hair": "swoop"},
    "Afr": {"hair": "curls"},
    "Ork": {"ears": "ork", "mouth": "tusks", "hair": "tuft"},
    "Dog": {"ears": "dog", "tail": "dog", "nose": "dog", "muzzle": True},
    "Cat": {"ears": "cat", "tail": "cat", "nose": "cat", "whiskers": True},
    "Vampire": {"hair": "peak", "mouth": "fangs", "collar": True},
    "Zombie": {"hair": "strands", "stitches": True, "eyes": "odd"},
    "Knight": {"hair": "swoop", "helmet": True},
    "Skeleton": {"eyes": "sockets", "mouth": "teeth", "ribs": True},
    "Witch": {"hat": "witch", "nose": "witch"},
    "Wolf": {"ears": "wolf", "tail": "wolf", "nose": "dog", "muzzle": True},
    "Pig": {"ears": "pig", "tail": "pig", "nose": "pig"},
    "Alien": {"eyes": "alien", "antennae": True},
    "Devil": {"horns": True, "tail": "devil", "mouth": "fangs"},
    "Angel": {"hair": "curls", "halo": True, "wings": True},
    "Monkey": {"ears": "monkey", "tail": "monkey", "muzzle": "monkey"},
}
MARK = {
    "Eur": {"skin": 0.5},
    "Afr": {"skin": 0.5, "hair": "curls"},
    "Ork": {"ears": "ork", "mouth": "tusks", "skin": 0.3},
    "Dog": {"ears": "dog", "tail": "dog", "nose": "dog"},
    "Cat": {"ears": "cat", "tail": "cat", "whiskers": True},
    "Vampire": {"mouth": "fangs", "collar": True, "skin": 0.4},
    "Zombie": {"stitches": True, "skin": 0.5},
    "Knight": {"helmet": True},
    "Skeleton": {"mouth": "teeth", "ribs": True, "skin": 0.3},
    "Witch": {"hat": "witch"},
    "Wolf": {"ears": "wolf", "tail": "wolf", "nose": "dog"},
    "Pig": {"ears": "pig", "tail": "pig", "nose": "pig", "skin": 0.4},
    "Alien": {"antennae": True, "skin": 0.5},
    "Devil": {"horns": True, "tail": "devil", "skin": 0.4},
    "Angel": {"halo": True, "wings": True},
    "Monkey": {"ears": "monkey", "tail": "monkey"},
}


def look_of(kinds):
    first, last = kinds[0], kinds[-1]
    look = dict(OWN[first], skin=PALETTE[first][0], hair_color=PALETTE[first][2],
                fur=PALETTE[first][2], swaddle=PALETTE[last][1])
    if last != first:
        mark = dict(MARK[last])
        if "skin" in mark:
            look["skin"] = hexmix(look["skin"], PALETTE[last][0], mark.pop("skin"))
        if mark.get("hair"):
            look["hair_color"] = hexmix(look["hair_color"], PALETTE[last][2], 0.6)
        if mark.get("ears") or mark.get("tail"):
            look["fur"] = PALETTE[last][2]
        look.update(mark)
    return look


def write_part(kid, name, box, pivot, shapes, comment):
    """One cut-out part: shapes in picture space, cut to `box` (x, y, w, h); `pivot` in picture
    space. Returns the part's sprite path and its position in the rig."""
    x, y, w, h = box
    folder = f"{assets}/Game/Sprites/Kid/Baby{kid}"
    os.makedirs(folder, exist_ok=True)
    with open(f"{folder}/{name}.svg", "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n')
        f.write(f"  <!-- {comment} -->\n")
        for s in shapes:
            f.write("  " + s + "\n")
        f.write("</svg>\n")
    with open(f"{folder}/{name}.svg.json", "w") as f:
        json.dump({"pixelsPerUnit": 100, "pivot": [round((pivot[0] - x) / w, 4), round((y + h - pivot[1]) / h, 4)]}, f)
        f.write("\n")
    pos = [round((pivot[0] - FEET[0]) / 100, 4), round((FEET[1] - pivot[1]) / 100, 4)]
    return f"Game/Sprites/Kid/Baby{kid}/{name}", pos


def parts_of(kid, kinds):
    """The baby's parts, back to front: (name, box, pivot, shapes, sorting order)."""
    lk = look_of(kinds)
    skin, fur, hair = lk["skin"], lk["fur"], lk["hair_color"]
    dark = hexmix(lk["swaddle"], "#000000", 0.3)
    out = [("Shadow", (24, 126, 72, 14), (60, 134), ['<ellipse cx="60" cy="134" rx="34" ry="5" fill="#000000" opacity="0.25"/>'], 0)]
    if lk.get("tail") == "dog":
        out.append(("Tail", (78, 78, 40, 46), (84, 116), [
            f'<path d="M82 118 Q108 112 110 84 Q118 96 112 110 Q104 124 86 124 Z" fill="{fur}" {INK}/>'], 1))
    elif lk.get("tail") == "cat":
        stripe = hexmix(fur, "#000000", 0.35)
        out.append(("Tail", (78, 60, 40, 66), (84, 118), [
            f'<path d="M84 122 Q112 118 106 92 Q102 76 112 66" fill="none" stroke="#2a1d14" stroke-width="13" stroke-linecap="round"/>',
            f'<path d="M84 122 Q112 118 106 92 Q102 76 112 66" fill="none" stroke="{fur}" stroke-width="6" stroke-linecap="round"/>',
            f'<path d="M100 112 L108 108 M104 94 L111 92" stroke="{stripe}" stroke-width="3" stroke-linecap="round"/>'], 1))
    elif lk.get("tail") == "wolf":
        out.append(("Tail", (78, 66, 40, 62), (84, 116), [
            f'<path d="M82 122 Q114 118 112 86 Q110 70 102 72 Q106 90 96 104 Q90 112 84 114 Z" fill="{fur}" {INK}/>',
            '<path d="M112 86 Q110 70 102 72 Q104 78 104 84 Z" fill="#ffffff" opacity="0.6"/>'], 1))
    elif lk.get("tail") in ("pig", "devil", "monkey"):
        d, color = {"pig": ("M84 118 Q102 116 102 104 Q101 96 95 98 Q90 102 96 107", fur),
                    "devil": ("M84 120 Q106 116 102 96 Q99 84 106 78", PALETTE["Devil"][0]),
                    "monkey": ("M84 120 Q112 116 108 90 Q104 70 112 64 Q118 70 112 76", fur)}[lk["tail"]]
        tail = [f'<path d="{d}" fill="none" stroke="#2a1d14" stroke-width="11" stroke-linecap="round"/>',
                f'<path d="{d}" fill="none" stroke="{color}" stroke-width="5" stroke-linecap="round"/>']
        if lk["tail"] == "devil":
            tail.append(f'<path d="M106 66 L114 80 L106 78 L100 84 L100 72 Z" fill="{color}" {INK}/>')
        out.append(("Tail", (78, 58, 42, 70), (84, 118), tail, 1))
    if lk.get("wings"):  # small wings peeking out behind the swaddle
        wing = '<path d="M34 80 Q14 64 6 76 Q2 88 10 94 Q14 104 30 100 Z" fill="#ffffff" stroke="#2a1d14" stroke-width="3.5" stroke-linejoin="round"/>'
        out.append(("Wings", (0, 62, 120, 44), (60, 90), [
            wing, wing.replace("M34 80 Q14 64 6 76 Q2 88 10 94 Q14 104 30 100", "M86 80 Q106 64 114 76 Q118 88 110 94 Q106 104 90 100")], 1))
    body = [f'<rect x="26" y="70" width="68" height="60" rx="26" fill="{lk["swaddle"]}" {INK}/>',
            f'<path d="M34 96 Q60 106 86 96" fill="none" stroke="{dark}" stroke-width="4" stroke-linecap="round"/>',
            f'<circle cx="30" cy="98" r="7" fill="{skin}" {INK}/>',
            f'<circle cx="90" cy="98" r="7" fill="{skin}" {INK}/>']
    if lk.get("collar"):  # a little cape's high collar behind the chin
        body.insert(0, f'<path d="M20 92 L26 62 L44 76 L60 70 L76 76 L94 62 L100 92 Z" fill="#b0182c" {INK}/>')
    if lk.get("stitches"):
        body.append(f'<rect x="62" y="108" width="16" height="14" fill="{hexmix(lk["swaddle"], "#ffffff", 0.3)}" stroke="#2a1d14" stroke-width="2"/>')
    if lk.get("ribs"):  # a bony print on the swaddle
        body.append('<path d="M60 84 L60 118 M60 92 Q48 88 42 96 M60 92 Q72 88 78 96 M60 102 Q48 98 42 106 '
                    'M60 102 Q72 98 78 106" fill="none" stroke="#f2eedc" stroke-width="3.5" stroke-linecap="round"/>')
    out.append(("Swaddle", (16, 58, 88, 76), (60, 130), body, 2))
    if lk.get("antennae"):
        ball = PALETTE["Alien"][1] if lk.get("eyes") != "alien" else "#ffd23f"
        out.append(("Antennae", (28, 0, 64, 34), (60, 30), [
            '<path d="M50 30 L40 8 M70 30 L80 8" stroke="#2a1d14" stroke-width="7" stroke-linecap="round"/>',
            f'<path d="M50 30 L40 8 M70 30 L80 8" stroke="{lk["skin"]}" stroke-width="3" stroke-linecap="round"/>',
            f'<circle cx="40" cy="8" r="5.5" fill="{ball}" stroke="#2a1d14" stroke-width="2.5"/>',
            f'<circle cx="80" cy="8" r="5.5" fill="{ball}" stroke="#2a1d14" stroke-width="2.5"/>'], 3))
    if lk.get("horns"):
        out.append(("Horns", (24, 0, 72, 34), (60, 30), [
            f'<path d="M42 28 Q28 18 32 2 Q40 14 52 20 Z" fill="#f2e2b0" {INK}/>',
            f'<path d="M78 28 Q92 18 88 2 Q80 14 68 20 Z" fill="#f2e2b0" {INK}/>'], 3))
    if lk.get("ears") == "monkey":  # round ears at the sides, behind the head
        inner = "#f0c8a0"
        out.append(("EarL", (8, 38, 32, 30), (26, 52), [
            f'<circle cx="24" cy="53" r="12" fill="{fur}" {INK}/>', f'<circle cx="22" cy="53" r="6" fill="{inner}"/>'], 3))
        out.append(("EarR", (80, 38, 32, 30), (94, 52), [
            f'<circle cx="96" cy="53" r="12" fill="{fur}" {INK}/>', f'<circle cx="98" cy="53" r="6" fill="{inner}"/>'], 3))
    if lk.get("ears") in ("wolf", "pig"):  # pointed ears behind the head, tall or short
        tip, inner = ("M30 42 L25 4 L54 22 Z", "M32 32 L29 14 L46 24 Z") if lk["ears"] == "wolf" else \
            ("M32 34 L26 12 L50 20 Z", "M34 28 L31 18 L44 22 Z")
        out.append(("EarL", (0, 0, 58, 52), (36, 34), [
            f'<path d="{tip}" fill="{fur}" {INK}/>', f'<path d="{inner}" fill="#000000" opacity="0.3"/>'], 3))
        out.append(("EarR", (62, 0, 58, 52), (84, 34), [
            f'<path d="{tip}" fill="{fur}" {INK} transform="translate(120 0) scale(-1 1)"/>',
            f'<path d="{inner}" fill="#000000" opacity="0.3" transform="translate(120 0) scale(-1 1)"/>'], 3))
    if lk.get("ears") in ("cat", "ork"):  # standing ears sit behind the head
        color = skin if lk["ears"] == "ork" else fur
        if lk["ears"] == "cat":
            left = f'<path d="M30 36 L30 6 L54 22 Z" fill="{color}" {INK}/><path d="M34 28 L34 14 L46 22 Z" fill="#f2a0b0"/>'
        else:
            left = f'<path d="M30 50 L4 34 L30 34 Z" fill="{color}" {INK}/>'
        out.append(("EarL", (0, 2, 58, 52), (36, 34), [left], 3))
        right = left.replace("M30 36 L30 6 L54 22", "M90 36 L90 6 L66 22").replace("M34 28 L34 14 L46 22", "M86 28 L86 14 L74 22") \
                    .replace("M30 50 L4 34 L30 34", "M90 50 L116 34 L90 34")
        out.append(("EarR", (62, 2, 58, 52), (84, 34), [right], 3))
    # The head carries the face: eyes, cheeks, nose and mouth, and the kind's marks on it.
    face = [f'<circle cx="60" cy="50" r="34" fill="{skin}" {INK}/>']
    if lk.get("muzzle") == "monkey":
        face.append('<path d="M60 40 Q52 32 44 35 Q34 41 39 53 Q33 66 46 74 Q60 80 74 74 Q87 66 81 53 Q86 41 76 35 '
                    'Q68 32 60 40 Z" fill="#f0c8a0"/>')
    elif lk.get("muzzle"):
        face.append(f'<ellipse cx="60" cy="64" rx="15" ry="11" fill="{hexmix(skin, "#ffffff", 0.45)}"/>')
    if lk.get("eyes") == "sockets":
        face += ['<ellipse cx="47" cy="50" rx="7" ry="8" fill="#2a1d14"/>', '<ellipse cx="73" cy="50" rx="7" ry="8" fill="#2a1d14"/>',
                 '<circle cx="48" cy="50" r="2.4" fill="#ffffff"/>', '<circle cx="72" cy="50" r="2.4" fill="#ffffff"/>',
                 '<path d="M60 56 L57 61 L63 61 Z" fill="#2a1d14"/>']
    elif lk.get("eyes") == "alien":
        face += ['<ellipse cx="46" cy="52" rx="10" ry="6.5" transform="rotate(28 46 52)" fill="#1d1d1d"/>',
                 '<ellipse cx="74" cy="52" rx="10" ry="6.5" transform="rotate(-28 74 52)" fill="#1d1d1d"/>',
                 '<circle cx="44" cy="49" r="2" fill="#ffffff"/>', '<circle cx="72" cy="49" r="2" fill="#ffffff"/>']
    elif lk.get("eyes") == "odd":
        face += ['<circle cx="48" cy="50" r="5" fill="#1d1d1d"/>', '<circle cx="72" cy="50" r="3" fill="#1d1d1d"/>',
                 '<circle cx="72" cy="50" r="7" fill="none" stroke="#1d1d1d" stroke-width="1.5"/>']
    else:
        face += ['<circle cx="48" cy="50" r="4.5" fill="#1d1d1d"/>', '<circle cx="72" cy="50" r="4.5" fill="#1d1d1d"/>',
                 '<circle cx="49.5" cy="48.5" r="1.5" fill="#ffffff"/>', '<circle cx="73.5" cy="48.5" r="1.5" fill="#ffffff"/>']
    face += ['<ellipse cx="38" cy="62" rx="6" ry="3.5" fill="#e0507a" opacity="0.45"/>',
             '<ellipse cx="82" cy="62" rx="6" ry="3.5" fill="#e0507a" opacity="0.45"/>']
    if lk.get("nose") == "dog":
        face.append('<ellipse cx="60" cy="60" rx="6" ry="4.5" fill="#2a1d14"/>')
    elif lk.get("nose") == "cat":
        face.append('<path d="M56 58 L64 58 L60 63 Z" fill="#e0507a"/>')
    elif lk.get("nose") == "pig":
        face += [f'<ellipse cx="60" cy="61" rx="10" ry="7" fill="{hexmix(skin, "#e05a7a", 0.35)}" stroke="#2a1d14" stroke-width="2"/>',
                 '<ellipse cx="56.5" cy="61" rx="2" ry="3" fill="#7a2a3a"/>', '<ellipse cx="63.5" cy="61" rx="2" ry="3" fill="#7a2a3a"/>']
    elif lk.get("nose") == "witch":
        face.append(f'<path d="M58 52 Q63 54 66 64 Q64 68 59 64 Z" fill="{hexmix(skin, "#2a4a1a", 0.2)}" stroke="#2a1d14" stroke-width="1.5"/>')
    mouth = lk.get("mouth")
    if mouth == "teeth":
        face += ['<rect x="51" y="67" width="18" height="7" rx="2" fill="#ffffff" stroke="#2a1d14" stroke-width="1.5"/>',
                 '<path d="M57 67 L57 74 M63 67 L63 74" stroke="#2a1d14" stroke-width="1.2"/>']
    else:
        face.append('<path d="M53 68 Q60 74 67 68" stroke="#8a3b2a" stroke-width="3" fill="none" stroke-linecap="round"/>')
    if mouth == "fangs":
        face.append('<path d="M54 69 L56 76 L58 70 Z M62 70 L64 76 L66 69 Z" fill="#ffffff" stroke="#2a1d14" stroke-width="1"/>')
    elif mouth == "tusks":
        face.append('<path d="M50 72 L51 62 L55 71 Z M70 72 L69 62 L65 71 Z" fill="#fffbe8" stroke="#2a1d14" stroke-width="1.5"/>')
    if lk.get("whiskers"):
        face.append('<path d="M40 60 L24 56 M40 64 L24 66 M80 60 L96 56 M80 64 L96 66" stroke="#2a1d14" stroke-width="1.8" stroke-linecap="round"/>')
    if lk.get("stitches"):
        face.append('<path d="M70 24 L84 38 M72 32 L77 27 M77 36 L82 31" stroke="#3a2a2a" stroke-width="2" stroke-linecap="round"/>')
    out.append(("Head", (18, 10, 84, 84), (60, 80), face, 4))
    if lk.get("ears") == "dog":  # floppy ears hang over the sides of the head
        out.append(("EarL", (14, 24, 30, 52), (34, 30), [
            f'<path d="M36 28 Q18 28 18 50 Q18 70 28 72 Q38 66 40 36 Z" fill="{fur}" {INK}/>'], 5))
        out.append(("EarR", (76, 24, 30, 52), (86, 30), [
            f'<path d="M84 28 Q102 28 102 50 Q102 70 92 72 Q82 66 80 36 Z" fill="{fur}" {INK}/>'], 5))
    if lk.get("helmet"):
        out.append(("Helmet", (20, 0, 80, 50), (60, 44), [
            '<path d="M24 46 Q24 12 60 12 Q96 12 96 46 Z" fill="#b9c2cc" stroke="#2a1d14" stroke-width="4"/>',
            '<rect x="22" y="38" width="76" height="9" rx="3" fill="#8a949e" stroke="#2a1d14" stroke-width="3"/>',
            '<path d="M60 14 L60 38" stroke="#8a949e" stroke-width="4"/>',
            f'<path d="M58 14 Q56 2 70 4 Q64 8 64 14 Z" fill="{PALETTE["Knight"][2]}" stroke="#2a1d14" stroke-width="2.5"/>'], 6))
    elif lk.get("hat") == "witch":
        out.append(("Hat", (14, 0, 92, 46), (60, 36), [
            '<path d="M38 36 Q45 18 55 8 Q63 1 78 3 Q68 8 66 14 Q73 26 82 36 Z" fill="#4a2a6a" stroke="#2a1d14" stroke-width="3.5" stroke-linejoin="round"/>',
            '<path d="M41 30 Q60 34 79 30 L81 35 Q60 39 39 35 Z" fill="#000000" opacity="0.35"/>',
            '<ellipse cx="60" cy="37" rx="42" ry="6" fill="#4a2a6a" stroke="#2a1d14" stroke-width="3.5"/>'], 6))
    else:
        style = lk.get("hair")
        if style == "curls":
            curls = "".join(f'<circle cx="{cx}" cy="{cy}" r="7" fill="{hair}" {INK}/>' for cx, cy in
                            ((42, 26), (52, 20), (64, 19), (76, 24), (58, 27)))
            out.append(("Hair", (30, 8, 58, 30), (60, 28), [curls], 6))
        elif style == "swoop":
            out.append(("Hair", (34, 6, 52, 30), (60, 28), [f'<path d="M40 30 Q60 8 80 30 Q60 22 40 30 Z" fill="{hair}" {INK}/>'], 6))
        elif style == "peak":
            out.append(("Hair", (24, 12, 72, 28), (60, 28), [f'<path d="M28 38 Q34 16 60 16 Q86 16 92 38 Q76 24 60 36 Q44 24 28 38 Z" fill="{hair}" {INK}/>'], 6))
        elif style == "tuft":
            out.append(("Hair", (46, 6, 28, 24), (60, 24), [f'<path d="M52 24 L56 10 L60 20 L64 8 L68 24 Z" fill="{hair}" {INK}/>'], 6))
        elif style == "strands":
            out.append(("Hair", (44, 8, 34, 22), (60, 24), [f'<path d="M50 24 Q48 12 56 10 M60 22 Q62 10 70 12" fill="none" stroke="{hair}" stroke-width="4" stroke-linecap="round"/>'], 6))
    if lk.get("halo"):
        out.append(("Halo", (34, 0, 52, 18), (60, 9), [
            '<ellipse cx="60" cy="9" rx="20" ry="5" fill="none" stroke="#2a1d14" stroke-width="7"/>',
            '<ellipse cx="60" cy="9" rx="20" ry="5" fill="none" stroke="#ffd84a" stroke-width="3.5"/>'], 7))
    return out


def write_kid(kid, kinds):
    name = f"Baby{kid}"
    shutil.rmtree(f"{assets}/Game/Sprites/Kid/{name}", ignore_errors=True)  # no stale parts
    nodes = []
    for part, box, pivot, shapes, order in parts_of(kid, kinds):
        path, pos = write_part(kid, part, box, pivot, shapes, f"{name}: {part.lower()}, a cut-out of {' and '.join(kinds)}")
        nodes.append(node(part, pos, [{"type": "SpriteRenderer", "sprite": {"asset": path}, "sortingOrder": order}]))
    components = [{"type": "CharacterKid"}, {"type": "Animator", "controller": {"asset": CONTROLLER}}]
    rig = node("Rig", [0, 0], children=[node("Body", [0, 0], children=nodes)])
    write_json(f"{assets}/Game/Prefabs/Kid/3D/{name}.json", {"name": name, "components": components, "children": [rig]})
    lift = (FEET[1] - PICTURE_H / 2) / 100  # the picture's middle above its feet, in world units
    ui_rig = on_ui_layer(dict(rig, position=[0, round(-lift * PICTURE_SCALE, 4)], scale=PICTURE_SCALE))
    write_json(f"{assets}/Game/Prefabs/Kid/2D/{name}Ui.json",
               {"name": name + "Ui", "layer": UI_LAYER, "components": components, "children": [ui_rig]})


with open(f"{assets}/Data/Couples.json") as f:
    couples = json.load(f)["_coupleList"]
with open(f"{assets}/Data/Children.json") as f:
    children = [c["asset"].rsplit("/", 1)[1] for c in json.load(f)["_childrenList"]]
kinds_of = {}
for c in couples:  # the first couple naming a child gives its parents
    kinds_of.setdefault(c["_child"]["asset"].rsplit("/", 1)[1], [KIND_NAMES[c["_type1"]], KIND_NAMES[c["_type2"]]])
for kid in children:
    kinds = kinds_of.get(kid, [kid])
    write_kid(kid, kinds if kinds[0] != kinds[1] else kinds[:1])

# A baby's idle: a slow breath that squashes it a little on its feet, the ears and tail (where it
# has them) swaying along; a part the baby lacks is skipped by the animator.
os.makedirs(f"{assets}/Game/Animations/Kid", exist_ok=True)
write_json(f"{assets}/Game/Animations/Kid/Idle.anim.json", {"length": 1.6, "loop": True, "curves": [
    {"path": "Rig/Body", "property": "scale", "keys": [[0, [1, 1]], [0.8, [1.05, 0.95]], [1.6, [1, 1]]]},
    {"path": "Rig/Body/Tail", "property": "rotation", "keys": [[0, -8], [0.4, 10], [0.8, -8], [1.2, 10], [1.6, -8]]},
    {"path": "Rig/Body/EarL", "property": "rotation", "keys": [[0, 0], [0.8, 6], [1.6, 0]]},
    {"path": "Rig/Body/EarR", "property": "rotation", "keys": [[0, 0], [0.8, -6], [1.6, 0]]}]})
write_json(f"{assets}/Game/Animations/Kid/Kid.controller.json", {
    "entry": "Idle", "states": [{"name": "Idle", "clip": "Game/Animations/Kid/Idle"}]})
print("ok")
