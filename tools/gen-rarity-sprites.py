# Generator of the rarity artwork: a ribbon with its word for each rarity (the new-kid banners
# and the card labels), the card backs, the card's check mark and the decoy kid of the reveal.
# The words are drawn as strokes: the SVG reader of the drawing back end has no text.
import os
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Game", "Sprites", "Ui")

# rarity: (word, ribbon, ribbon shade)
RARITIES = [
    ("Usual", "USUAL", "#9aa6ae", "#6f7b84"),
    ("Cool", "COOL", "#3d8fe0", "#2a64a8"),
    ("Super", "SUPER", "#3fbf5a", "#2b8a40"),
    ("Rare", "RARE", "#a055e0", "#7236a8"),
    ("Epic", "EPIC", "#f2a21e", "#c0700c"),
]
OUTLINE = "#2a1d14"

# Letters in a 60 x 100 box, y down.
GLYPHS = {
    "U": "M0 0 V66 Q0 100 30 100 Q60 100 60 66 V0",
    "S": "M58 14 Q50 0 30 0 Q2 0 2 26 Q2 46 30 50 Q58 54 58 76 Q58 100 30 100 Q8 100 0 84",
    "A": "M0 100 L30 0 L60 100 M12 64 H48",
    "L": "M2 0 V100 H58",
    "C": "M58 16 Q48 0 30 0 Q0 0 0 50 Q0 100 30 100 Q48 100 58 84",
    "O": "M30 0 Q0 0 0 50 Q0 100 30 100 Q60 100 60 50 Q60 0 30 0 Z",
    "P": "M2 100 V0 H32 Q60 0 60 28 Q60 56 32 56 H2",
    "E": "M58 0 H2 V100 H58 M2 50 H46",
    "R": "M2 100 V0 H32 Q60 0 60 28 Q60 56 32 56 H2 M30 56 L60 100",
    "I": "M30 0 V100 M12 0 H48 M12 100 H48",
}

def word(text, cx, cy, height):
    s = height / 100.0
    advance = 80 * s
    x0 = cx - (advance * len(text) - 20 * s) / 2
    paths = []
    for i, ch in enumerate(text):
        d = GLYPHS[ch]
        paths.append('<path transform="translate(%.1f %.1f) scale(%.3f)" d="%s"/>' % (x0 + i * advance, cy - height / 2, s, d))
    body = "".join(paths)
    stroke = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    return ('<g %s stroke="%s" stroke-width="%.1f">%s</g>' % (stroke, OUTLINE, 34, body) +
            '<g %s stroke="#ffffff" stroke-width="%.1f">%s</g>' % (stroke, 18, body))

def write(name, text):
    with open(os.path.join(root, name), "w") as f:
        f.write(text)

def ribbon(name, text, color, shade):
    # Folded tails behind a wide band, the word across it.
    w, h = 760, 220
    band = '<path d="M80 40 H680 Q700 110 680 180 H80 Q60 110 80 40 Z" fill="%s" stroke="%s" stroke-width="8"/>' % (color, OUTLINE)
    tails = ('<path d="M110 70 H10 L50 125 L10 200 H110 Z" fill="%s" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % (shade, OUTLINE) +
             '<path d="M650 70 H750 L710 125 L750 200 H650 Z" fill="%s" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % (shade, OUTLINE))
    shine = '<path d="M96 56 H664 Q670 72 668 86 H92 Q90 72 96 56 Z" fill="#ffffff" opacity="0.25"/>'
    write("Rarity%s.svg" % name, (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h) +
        '  <!-- The %s ribbon: the new-kid banner and the card label. -->\n' % text +
        "  " + tails + "\n  " + band + "\n  " + shine + "\n  " + word(text, 380, 112, 84) + "\n</svg>\n"))

def back(name, text, color, shade):
    w, h = 300, 380
    write("CardBack%s.svg" % name, (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h) +
        '  <!-- The card back of a %s child. -->\n' % text.lower() +
        '  <rect x="6" y="14" width="288" height="360" rx="36" fill="#3a2214" opacity="0.3"/>\n' +
        '  <rect x="6" y="6" width="288" height="360" rx="36" fill="%s" stroke="%s" stroke-width="8"/>\n' % (shade, OUTLINE) +
        '  <rect x="26" y="26" width="248" height="300" rx="24" fill="%s"/>\n' % color +
        '  <circle cx="150" cy="170" r="104" fill="#ffffff" opacity="0.3"/>\n</svg>\n'))

for rarity in RARITIES:
    ribbon(*rarity)
    back(*rarity)

write("Check.svg",
      '<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">\n'
      '  <!-- The selection mark of a card. -->\n'
      '  <circle cx="48" cy="48" r="42" fill="#3fbf5a" stroke="%s" stroke-width="7"/>\n'
      '  <path d="M26 50 L42 66 L70 32" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>\n'
      '</svg>\n' % OUTLINE)

# The decoy: a wrapped bundle with a question mark, in a glow.
write("FakeKid.svg",
      '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">\n'
      '  <!-- The decoy kid that spirals in before a rare or epic child shows. -->\n'
      '  <circle cx="150" cy="150" r="140" fill="#fff3c4" opacity="0.45"/>\n'
      '  <circle cx="150" cy="150" r="100" fill="#fff3c4" opacity="0.6"/>\n'
      '  <rect x="95" y="140" width="110" height="100" rx="44" fill="#f7e7ff" stroke="%s" stroke-width="7"/>\n'
      '  <circle cx="150" cy="112" r="52" fill="#f2dcc6" stroke="%s" stroke-width="7"/>\n'
      '  <path d="M132 100 Q132 78 152 78 Q172 78 172 96 Q172 110 152 116 V126" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>\n'
      '  <circle cx="152" cy="144" r="6" fill="%s"/>\n'
      '</svg>\n' % (OUTLINE, OUTLINE, OUTLINE, OUTLINE))
