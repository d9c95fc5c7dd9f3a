# Generator of the shipped character, child and couple catalogues and their artwork.
import json, os
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
def write(path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
def wjson(path, value):
    write(path, json.dumps(value, indent=2) + "\n")
def wcatalogue(path, key, records):
    # One record a line keeps the file readable and its diffs small.
    lines = ",\n".join("    " + json.dumps(r) for r in records)
    write(path, "{\n  \"" + key + "\": [\n" + lines + "\n  ]\n}\n")

ORD = {"Eur": 0, "Afr": 1, "Ork": 2, "Dog": 3, "Cat": 4, "Vampire": 25, "Zombie": 54, "Knight": 72,
       "Skeleton": 24, "Witch": 26, "Wolf": 27, "Pig": 11, "Alien": 16, "Devil": 55, "Angel": 69, "Monkey": 34}
# kind: (skin, body, hair/ears, size)
LOOK = {
    "Eur": ("#f2c9a0", "#3f7fd0", "#7a4b22", 1),
    "Afr": ("#8a5a3b", "#e0a030", "#1d1d1d", 1),
    "Ork": ("#7fae4a", "#6b4a2a", "#3d5a22", 2),
    "Dog": ("#c99a62", "#d04a3f", "#7a5430", 1),
    "Cat": ("#f0a860", "#6a5ad0", "#c0702a", 1),
    "Vampire": ("#e8e4ee", "#2a2330", "#1d1d1d", 1),
    "Zombie": ("#9fc08a", "#6c7a58", "#4a3a2a", 1),
    "Knight": ("#f2c9a0", "#9aa4b0", "#c8a030", 2),
    "Skeleton": ("#f2eedc", "#6a3a8a", "#f2eedc", 1),
    "Witch": ("#a8d08a", "#4a2a6a", "#e0602a", 1),
    "Wolf": ("#8a909c", "#b03a30", "#5a606c", 2),
    "Pig": ("#f4a8b8", "#3f6fb0", "#e08898", 1),
    "Alien": ("#8ee06a", "#c0c8d8", "#5aa040", 1),
    "Devil": ("#e0503c", "#2a2630", "#2a1a1a", 2),
    "Angel": ("#f6d5b5", "#dfe9ff", "#f4c850", 1),
    "Monkey": ("#7a4e2a", "#d04040", "#f0c8a0", 1),
}
SEXES = [("Male", 0), ("Female", 1)]

def figure(kind, sex, w, h):
    skin, body, hair, _ = LOOK[kind]
    o = 'stroke="#2a1d14" stroke-width="4"'
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 160 220">',
             f'  <!-- {kind} {sex}: flat parts with a dark outline. -->',
             '  <ellipse cx="80" cy="212" rx="46" ry="7" fill="#000000" opacity="0.25"/>',
             f'  <rect x="54" y="160" width="20" height="48" rx="6" fill="#3b3b4a" {o}/>',
             f'  <rect x="86" y="160" width="20" height="48" rx="6" fill="#3b3b4a" {o}/>']
    if sex == "Female":
        parts.append(f'  <path d="M44 100 L116 100 L132 176 L28 176 Z" fill="{body}" {o}/>')
    else:
        parts.append(f'  <rect x="42" y="98" width="76" height="74" rx="16" fill="{body}" {o}/>')
    parts += [f'  <circle cx="80" cy="62" r="38" fill="{skin}" {o}/>']
    if kind in ("Dog", "Cat"):
        if kind == "Cat":
            parts.append(f'  <path d="M48 40 L54 10 L72 30 Z M112 40 L106 10 L88 30 Z" fill="{hair}" {o}/>')
        else:
            parts.append(f'  <ellipse cx="44" cy="62" rx="12" ry="26" fill="{hair}" {o}/>')
            parts.append(f'  <ellipse cx="116" cy="62" rx="12" ry="26" fill="{hair}" {o}/>')
    elif kind == "Knight":
        parts.append(f'  <path d="M42 60 Q42 20 80 20 Q118 20 118 60 L108 60 L108 48 L52 48 L52 60 Z" fill="{body}" {o}/>')
        parts.append(f'  <rect x="74" y="4" width="12" height="18" rx="4" fill="{hair}" {o}/>')
    elif kind == "Ork":
        parts.append(f'  <path d="M64 84 L68 70 L72 84 Z M88 84 L92 70 L96 84 Z" fill="#fffbe8" {o}/>')
        parts.append(f'  <path d="M44 52 Q50 24 80 24 Q110 24 116 52 Q96 40 80 42 Q64 40 44 52 Z" fill="{hair}"/>')
    else:
        parts.append(f'  <path d="M44 56 Q48 20 82 22 Q114 24 116 52 Q98 40 72 44 Q56 46 44 56 Z" fill="{hair}" {o}/>')
    if sex == "Female":
        parts.append(f'  <path d="M96 26 L118 14 L118 38 Z M96 26 L76 14 L76 38 Z" fill="#e0507a" {o}/>')
    if kind == "Vampire":
        parts.append('  <path d="M70 82 L74 92 L78 82 Z M82 82 L86 92 L90 82 Z" fill="#ffffff"/>')
    parts += ['  <circle cx="66" cy="62" r="5" fill="#1d1d1d"/>',
              '  <circle cx="94" cy="62" r="5" fill="#1d1d1d"/>',
              '  <path d="M68 78 Q80 86 92 78" stroke="#8a3b2a" stroke-width="3" fill="none" stroke-linecap="round"/>',
              '</svg>', '']
    return "\n".join(parts)

characters = []
for kind, ordinal in ORD.items():
    for sex, sexOrd in SEXES:
        name = f"{kind}{sex}"
        sprite = f"Game/Sprites/Characters/{name}"
        write(sprite + ".svg", figure(kind, sex, 160, 220))
        wjson(sprite + ".svg.json", {"pixelsPerUnit": 100, "pivot": [0.5, 0.03]})
        # The templates themselves are rigs: tools/gen-human-rig and tools/gen-rigs write them.
        voices = [f"voice_{kind.lower()}_{i}" for i in (1, 2)]
        characters.append({"Id": name, "Type": ordinal, "Sex": sexOrd, "Move": 0, "Size": LOOK[kind][3],
                           "Tags": ["Hero"] if kind in ("Eur", "Afr") else [], "IsAds": False,
                           "Template": f"Character{name}", "Audio": voices})
wcatalogue("Data/Characters.json", "_characters", characters)

# Children in collection order, each kind's own baby followed by the hero kinds' babies with it,
# and their rarity: the everyday pairs are common, the odd ones rare and epic. A child of two
# kinds is named after both, the hero's kind first; its couple carries the same name.
# The babies' artwork and templates are cut-out rigs: tools/gen-rigs/kids.py draws them from the
# couples written here, so run this first.
children = [("Eur", 0), ("Afr", 0), ("EurAfr", 1), ("Ork", 0), ("EurOrk", 2), ("AfrOrk", 2),
            ("Dog", 0), ("EurDog", 0), ("AfrDog", 0), ("Cat", 0), ("EurCat", 1), ("AfrCat", 1),
            ("DogCat", 2), ("Vampire", 0), ("EurVampire", 3), ("AfrVampire", 3), ("Zombie", 0),
            ("EurZombie", 4), ("AfrZombie", 3), ("VampireZombie", 3), ("Knight", 0), ("EurKnight", 4),
            ("AfrKnight", 4),
            ("Skeleton", 0), ("EurSkeleton", 3), ("AfrSkeleton", 2), ("Witch", 0), ("EurWitch", 2),
            ("AfrWitch", 3), ("Wolf", 0), ("EurWolf", 1), ("AfrWolf", 1), ("Pig", 0), ("EurPig", 0),
            ("AfrPig", 1), ("Alien", 0), ("EurAlien", 4), ("AfrAlien", 3), ("Devil", 0), ("EurDevil", 3),
            ("AfrDevil", 4), ("Angel", 0), ("EurAngel", 4), ("AfrAngel", 2), ("Monkey", 0),
            ("EurMonkey", 1), ("AfrMonkey", 2)]
KINDS_OF = {"EurAfr": ["Eur", "Afr"], "DogCat": ["Dog", "Cat"], "VampireZombie": ["Vampire", "Zombie"],
            "EurKnight": ["Eur", "Knight"]}
for hero in ("Eur", "Afr"):
    for partner in list(ORD)[2:]:
        KINDS_OF.setdefault(hero + partner, [hero, partner])
for cid, rarity in children:
    wjson(f"Data/Children/{cid}.json", {"_rarity": rarity})
wcatalogue("Data/Children.json", "_childrenList", [{"asset": f"Data/Children/{cid}"} for cid, _ in children])

COLOURS = {0: [0.95, 0.79, 0.63, 1], 1: [0.54, 0.35, 0.23, 1]}
couples = []
for kind in ORD:  # the first is Eur with Eur: the fallback couple
    couples.append((kind, kind, kind))
for cid, (a, b) in KINDS_OF.items():
    couples.append((a, b, cid))
wcatalogue("Data/Couples.json", "_coupleList", [
    {"Id": a + b, "_type1": ORD[a], "_type2": ORD[b], "_childColor": [1, 1, 1, 1],
     "_child": {"asset": f"Data/Children/{cid}"}} for a, b, cid in couples])
