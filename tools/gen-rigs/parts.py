# Writes the SVG parts of the other kinds' rigs (the human parts they share come from
# tools/gen-human-rig/svgs.py). White where the renderer's colour tints a part (skin, fur,
# clothes); parts drawn in their own colours are tinted white in the live look.
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rigkit import ASSETS, svg as write_svg
INK = "#2a1d14"
S = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"'
T = f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"'

def svg(kind, name, w, h, body, pivot, comment):
    write_svg(f"{ASSETS}/Game/Sprites/Characters/{kind}", name, w, h, body, pivot, comment)

def eyes(lx, rx, y, r=5, shine=True):
    e = [f'<circle cx="{lx}" cy="{y}" r="{r}" fill="#1d1d1d"/>', f'<circle cx="{rx}" cy="{y}" r="{r}" fill="#1d1d1d"/>']
    if shine:
        e += [f'<circle cx="{lx + 1.5}" cy="{y - 1.5}" r="1.6" fill="#ffffff"/>',
              f'<circle cx="{rx + 1.5}" cy="{y - 1.5}" r="1.6" fill="#ffffff"/>']
    return e

def crossed(lx, rx, y, d=5):
    return [f'<path d="M{lx-d} {y-d} L{lx+d} {y+d} M{lx+d} {y-d} L{lx-d} {y+d} M{rx-d} {y-d} L{rx+d} {y+d} M{rx+d} {y-d} L{rx-d} {y+d}" '
            'stroke="#1d1d1d" stroke-width="3.5" stroke-linecap="round"/>']

# ---- Ork: a wide head with pointed ears, tusks, a broad body ----
svg("Ork", "OrkHead", 100, 72, [
    f'<path d="M22 30 L2 16 L14 46 Z" fill="#ffffff" {S}/>',
    f'<path d="M78 30 L98 16 L86 46 Z" fill="#ffffff" {S}/>',
    f'<ellipse cx="50" cy="37" rx="34" ry="32" fill="#ffffff" {S}/>',
    '<path d="M9 24 L16 38 M91 24 L84 38" stroke="#000000" stroke-width="2" opacity="0.25"/>'],
    [0.5, 0.04], "A wide head with pointed ears; the pivot is the neck.")
tusks = [f'<path d="M16 31 L14 20 L21 28 Z" fill="#f4ecd0" {T}/>', f'<path d="M42 31 L44 20 L37 28 Z" fill="#f4ecd0" {T}/>']
svg("Ork", "OrkFaceLive", 58, 38, [
    '<path d="M8 6 L24 10 M50 6 L34 10" stroke="#1d1d1d" stroke-width="4" stroke-linecap="round"/>',
    *eyes(17, 41, 14, 4),
    '<ellipse cx="29" cy="21" rx="5" ry="3" fill="#000000" opacity="0.3"/>',
    '<path d="M12 28 Q29 37 46 28" fill="#5a2a22" stroke="#1d1d1d" stroke-width="2.5" stroke-linejoin="round"/>',
    *tusks], [0.5, 0.5], "Heavy brows, small eyes and a grin with two tusks.")
svg("Ork", "OrkFaceDead", 58, 38, [
    *crossed(17, 41, 14),
    '<path d="M12 30 Q20 26 29 30 Q38 34 46 30" fill="none" stroke="#1d1d1d" stroke-width="3" stroke-linecap="round"/>',
    *tusks], [0.5, 0.5], "Crossed-out eyes, the tusks still up.")
svg("Ork", "OrkHairMale", 30, 34, [
    f'<path d="M6 32 Q2 14 15 2 Q28 14 24 32 Z" fill="#ffffff" {S}/>',
    '<path d="M15 8 L15 28" stroke="#000000" stroke-width="2" opacity="0.25"/>'], [0.5, 0.1], "A topknot.")
svg("Ork", "OrkTorso", 88, 72, [
    f'<rect x="4" y="3" width="80" height="66" rx="22" fill="#ffffff" {S}/>',
    '<path d="M18 6 L62 62" stroke="#2a1d14" stroke-width="7" opacity="0.45"/>',
    '<rect x="6" y="50" width="76" height="10" fill="#000000" opacity="0.25"/>',
    f'<rect x="37" y="48" width="14" height="14" rx="2" fill="none" {T}/>'], [0.5, 0.06], "A broad vest with a strap and a belt; the pivot is the hips.")
svg("Ork", "OrkArm", 28, 56, [
    f'<rect x="4" y="2" width="20" height="50" rx="10" fill="#ffffff" {S}/>',
    '<rect x="5" y="36" width="18" height="6" fill="#000000" opacity="0.3"/>'], [0.5, 0.9], "A thick bare arm with a wrist band; the pivot is the shoulder.")

# ---- Dog: a round head, floppy ears, a muzzle, a tail ----
svg("Dog", "DogHead", 76, 68, [
    f'<ellipse cx="38" cy="35" rx="31" ry="31" fill="#ffffff" {S}/>'], [0.5, 0.04], "A round furry head; the pivot is the neck.")
svg("Dog", "DogEar", 28, 46, [
    f'<path d="M6 4 Q24 0 24 14 Q26 34 16 43 Q4 40 3 24 Q2 10 6 4 Z" fill="#ffffff" {S}/>'], [0.5, 0.9], "A floppy ear; the pivot is where it joins the head.")
svg("Dog", "DogFaceLive", 56, 46, [
    *eyes(15, 41, 8),
    f'<ellipse cx="28" cy="31" rx="17" ry="13" fill="#f6e7cf" {T}/>',
    f'<path d="M31 36 Q33 45 28 45 Q23 45 25 36 Z" fill="#ee6f88" {T}/>',
    '<path d="M18 34 Q23 39 28 34 Q33 39 38 34" fill="none" stroke="#1d1d1d" stroke-width="2.5" stroke-linecap="round"/>',
    '<ellipse cx="28" cy="24" rx="7" ry="5" fill="#1d1d1d"/>',
    '<circle cx="26" cy="22.5" r="1.6" fill="#ffffff"/>'], [0.5, 0.6], "Eyes, a muzzle with a nose and a tongue.")
svg("Dog", "DogFaceDead", 56, 46, [
    *crossed(15, 41, 8),
    f'<ellipse cx="28" cy="31" rx="17" ry="13" fill="#f6e7cf" {T}/>',
    f'<path d="M34 35 Q42 42 38 45 Q33 46 31 37 Z" fill="#ee6f88" {T}/>',
    '<path d="M18 36 L38 36" stroke="#1d1d1d" stroke-width="2.5" stroke-linecap="round"/>',
    '<ellipse cx="28" cy="24" rx="7" ry="5" fill="#1d1d1d"/>'], [0.5, 0.6], "Crossed-out eyes, the tongue hanging out.")
svg("Dog", "DogTail", 26, 62, [
    f'<path d="M8 60 Q2 32 10 6 Q14 0 19 4 Q22 8 19 14 Q14 36 19 58 Z" fill="#ffffff" {S}/>'], [0.5, 0.05], "A tail; the pivot is its root.")

# ---- Cat: a head with pointed ears, whiskers, a long tail ----
svg("Cat", "CatHead", 76, 84, [
    f'<path d="M10 40 L8 2 L36 22 Z" fill="#ffffff" {S}/>',
    f'<path d="M66 40 L68 2 L40 22 Z" fill="#ffffff" {S}/>',
    '<path d="M14 28 L13 12 L26 22 Z M62 28 L63 12 L50 22 Z" fill="#ff9fb0" opacity="0.7"/>',
    f'<ellipse cx="38" cy="51" rx="31" ry="30" fill="#ffffff" {S}/>',
    '<path d="M30 24 L32 34 M38 22 L38 33 M46 24 L44 34" stroke="#000000" stroke-width="3" stroke-linecap="round" opacity="0.3"/>'],
    [0.5, 0.03], "A round head with pointed ears and stripes; the pivot is the neck.")
whiskers = ['<path d="M14 22 L1 19 M14 26 L1 27 M42 22 L55 19 M42 26 L55 27" stroke="#1d1d1d" stroke-width="1.5" stroke-linecap="round"/>']
svg("Cat", "CatFaceLive", 56, 34, [
    '<ellipse cx="15" cy="10" rx="6" ry="7" fill="#8fd060" stroke="#1d1d1d" stroke-width="2"/>',
    '<ellipse cx="41" cy="10" rx="6" ry="7" fill="#8fd060" stroke="#1d1d1d" stroke-width="2"/>',
    '<ellipse cx="15" cy="10" rx="2" ry="5.5" fill="#1d1d1d"/>', '<ellipse cx="41" cy="10" rx="2" ry="5.5" fill="#1d1d1d"/>',
    '<path d="M24 18 L32 18 L28 23 Z" fill="#ff7f9a" stroke="#1d1d1d" stroke-width="1.5" stroke-linejoin="round"/>',
    '<path d="M20 25 Q24 30 28 24 Q32 30 36 25" fill="none" stroke="#1d1d1d" stroke-width="2" stroke-linecap="round"/>',
    *whiskers], [0.5, 0.55], "Green eyes with slit pupils, a pink nose and whiskers.")
svg("Cat", "CatFaceDead", 56, 34, [
    *crossed(15, 41, 10),
    '<path d="M24 18 L32 18 L28 23 Z" fill="#ff7f9a" stroke="#1d1d1d" stroke-width="1.5" stroke-linejoin="round"/>',
    '<path d="M21 28 Q28 24 35 28" fill="none" stroke="#1d1d1d" stroke-width="2" stroke-linecap="round"/>',
    *whiskers], [0.5, 0.55], "Crossed-out eyes and a sad mouth.")
svg("Cat", "CatTail", 44, 72, [
    f'<path d="M14 70 Q2 50 18 34 Q32 20 26 8 Q28 0 36 4 Q44 14 34 32 Q22 48 24 68 Z" fill="#ffffff" {S}/>',
    '<path d="M10 50 L20 52 M18 36 L28 40 M30 14 L39 14" stroke="#000000" stroke-width="3" opacity="0.3"/>'],
    [0.4, 0.03], "A long curling tail; the pivot is its root.")

# ---- Vampire: pointed ears, fangs, slick hair, a suit and a cape ----
svg("Vampire", "VampireHead", 76, 68, [
    f'<path d="M12 26 L1 18 L8 44 Z" fill="#ffffff" {S}/>',
    f'<path d="M64 26 L75 18 L68 44 Z" fill="#ffffff" {S}/>',
    f'<ellipse cx="38" cy="35" rx="29" ry="31" fill="#ffffff" {S}/>'], [0.5, 0.04], "A head with pointed ears; the pivot is the neck.")
fangs = ['<path d="M17 23 L19 29 L21 23 Z M27 23 L29 29 L31 23 Z" fill="#ffffff" stroke="#1d1d1d" stroke-width="1.2" stroke-linejoin="round"/>']
svg("Vampire", "VampireFaceLive", 48, 34, [
    '<path d="M5 2 L18 6 M43 2 L30 6" stroke="#1d1d1d" stroke-width="2.5" stroke-linecap="round"/>',
    '<circle cx="12" cy="11" r="5" fill="#b0102e"/>', '<circle cx="36" cy="11" r="5" fill="#b0102e"/>',
    '<circle cx="12" cy="11" r="2.5" fill="#1d1d1d"/>', '<circle cx="36" cy="11" r="2.5" fill="#1d1d1d"/>',
    '<circle cx="13.5" cy="9.5" r="1.4" fill="#ffffff"/>', '<circle cx="37.5" cy="9.5" r="1.4" fill="#ffffff"/>',
    '<path d="M14 21 Q24 27 34 21" fill="none" stroke="#6a1a2a" stroke-width="3" stroke-linecap="round"/>',
    '<path d="M17 22.5 L19 29 L21 24 Z M27 24 L29 29 L31 22.5 Z" fill="#ffffff" stroke="#1d1d1d" stroke-width="1.2" stroke-linejoin="round"/>'],
    [0.5, 0.5], "Red eyes under arched brows and a smile with two fangs.")
svg("Vampire", "VampireFaceDead", 48, 34, [
    *crossed(12, 36, 10),
    '<ellipse cx="24" cy="25" rx="9" ry="5" fill="#3a1018" stroke="#1d1d1d" stroke-width="2"/>',
    *fangs], [0.5, 0.5], "Crossed-out eyes and an open mouth with fangs.")
svg("Vampire", "VampireHairMale", 70, 40, [
    f'<path d="M4 34 Q4 3 35 2 Q66 3 66 34 Q60 20 50 16 L35 30 L20 16 Q10 20 4 34 Z" fill="#ffffff" {S}/>',
    '<path d="M22 8 Q35 4 48 8" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.35"/>'],
    [0.5, 0.2], "Slicked-back hair with a peak in front.")
svg("Vampire", "VampireTorso", 68, 66, [
    f'<rect x="4" y="3" width="60" height="60" rx="17" fill="#241c2e" {S}/>',
    f'<path d="M20 4 L34 40 L48 4 Z" fill="#f2f0f4" {T}/>',
    f'<path d="M26 10 L34 14 L26 18 Z M42 10 L34 14 L42 18 Z" fill="#c0142e" {T}/>',
    '<circle cx="34" cy="26" r="2" fill="#1d1d1d"/>', '<circle cx="34" cy="34" r="2" fill="#1d1d1d"/>'],
    [0.5, 0.06], "A dark suit over a white shirt with a red bow tie; the pivot is the hips.")
svg("Vampire", "VampireCape", 124, 124, [
    f'<path d="M22 30 L4 120 L120 120 L102 30 Z" fill="#1b1424" {S}/>',
    '<path d="M30 32 L18 118 L106 118 L94 32 Z" fill="#b01a2e"/>',
    f'<path d="M34 30 L12 2 L28 8 L44 30 Z" fill="#b01a2e" {S}/>',
    f'<path d="M90 30 L112 2 L96 8 L80 30 Z" fill="#b01a2e" {S}/>'],
    [0.5, 0.76], "A cape, its red lining showing behind the body and its collar up; the pivot is the shoulders.")

# ---- Zombie: odd eyes, stitches, messy hair, torn clothes ----
svg("Zombie", "ZombieFaceLive", 50, 36, [
    '<ellipse cx="13" cy="11" rx="8" ry="8" fill="#000000" opacity="0.18"/>',
    '<circle cx="13" cy="11" r="6.5" fill="#f4f4e0" stroke="#1d1d1d" stroke-width="2"/>',
    '<circle cx="14" cy="12" r="2.5" fill="#1d1d1d"/>',
    '<circle cx="37" cy="11" r="3.5" fill="#1d1d1d"/>',
    '<path d="M32 2 L44 4 M35 0 L34 5 M40 1 L39 6" stroke="#3a2a20" stroke-width="1.5" stroke-linecap="round"/>',
    '<path d="M12 25 Q20 21 28 25 Q34 29 40 24" fill="#4a1f1f" stroke="#1d1d1d" stroke-width="2.5" stroke-linejoin="round"/>',
    '<path d="M22 23 L23 28 L26 24 Z" fill="#f4f4e0" stroke="#1d1d1d" stroke-width="1"/>'],
    [0.5, 0.5], "A big eye and a small one, stitches over the brow and a crooked mouth with a tooth.")
svg("Zombie", "ZombieFaceDead", 50, 36, [
    *crossed(13, 37, 11),
    '<path d="M32 2 L44 4 M35 0 L34 5 M40 1 L39 6" stroke="#3a2a20" stroke-width="1.5" stroke-linecap="round"/>',
    '<path d="M14 26 L36 26" stroke="#1d1d1d" stroke-width="3" stroke-linecap="round"/>',
    f'<path d="M26 26 Q26 34 31 34 Q35 33 34 26 Z" fill="#b07a8a" {T}/>'], [0.5, 0.5], "Crossed-out eyes, the tongue out.")
svg("Zombie", "ZombieHairMale", 70, 36, [
    f'<path d="M6 30 L10 12 L16 20 L22 4 L30 16 L36 2 L42 16 L50 6 L54 20 L62 12 L64 30 Q50 20 36 24 Q20 20 6 30 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.2], "Messy tufts of hair.")
svg("Zombie", "ZombieHairFemale", 82, 78, [
    f'<path d="M10 74 L4 62 L8 56 Q0 36 12 18 Q24 2 41 2 Q58 2 70 18 Q82 36 74 56 L78 64 L72 74 L66 62 Q64 48 64 44 Q62 30 56 24 Q44 32 30 24 Q24 20 20 30 Q16 44 18 58 L14 66 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.62], "Long ragged hair.")
svg("Zombie", "ZombieTorsoMale", 68, 72, [
    f'<path d="M21 3 L47 3 Q64 3 64 20 L64 58 L56 66 L50 58 L42 69 L34 60 L26 68 L18 58 L12 66 L4 58 L4 20 Q4 3 21 3 Z" fill="#ffffff" {S}/>',
    '<path d="M22 6 Q34 18 46 6" fill="none" stroke="#2a1d14" stroke-width="2.5" stroke-linecap="round"/>',
    '<path d="M42 28 L52 26 L50 38 L41 37 Z" fill="#000000" opacity="0.35"/>',
    '<path d="M12 34 L20 34 M14 30 L14 38 M18 30 L18 38" stroke="#2a1d14" stroke-width="1.5"/>'],
    [0.5, 0.12], "A torn shirt with a hole and a patch; the pivot is the hips.")
svg("Zombie", "ZombieTorsoFemale", 78, 84, [
    f'<path d="M20 4 Q39 0 58 4 Q64 6 64 18 L64 40 Q70 60 75 74 L66 82 L60 74 L50 82 L42 74 L32 82 L24 74 L14 82 L3 74 Q8 60 14 40 L14 18 Q14 6 20 4 Z" fill="#ffffff" {S}/>',
    '<path d="M26 6 Q39 18 52 6" fill="none" stroke="#2a1d14" stroke-width="2.5" stroke-linecap="round"/>',
    '<path d="M44 50 L54 48 L52 60 L43 58 Z" fill="#000000" opacity="0.35"/>',
    '<path d="M20 30 L28 30 M22 26 L22 34 M26 26 L26 34" stroke="#2a1d14" stroke-width="1.5"/>'],
    [0.5, 0.26], "A torn dress, its hem ragged; the pivot is the hips.")

# ---- Knight: a helmet with a plume, plate armour ----
svg("Knight", "KnightHelmet", 80, 72, [
    '<path fill-rule="evenodd" d="M6 70 L6 34 Q6 2 40 2 Q74 2 74 34 L74 70 L62 70 L62 30 L18 30 L18 70 Z" '
    f'fill="#b8c0cc" {S}/>',
    '<path d="M14 22 Q40 8 66 22" fill="none" stroke="#eef2f6" stroke-width="4" stroke-linecap="round"/>',
    f'<rect x="36" y="26" width="8" height="22" rx="3" fill="#9aa3b0" {T}/>',
    '<path d="M10 36 L10 64 M70 36 L70 64" stroke="#7f8896" stroke-width="3"/>'],
    [0.5, 0.0], "A steel helmet open at the face with a nose guard.")
svg("Knight", "KnightPlume", 40, 52, [
    f'<path d="M20 50 Q4 40 6 22 Q8 6 22 2 Q16 14 24 18 Q28 8 36 8 Q30 18 34 30 Q36 44 20 50 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.04], "A plume; the pivot is its quill.")
plate = ['<path d="M34 6 L34 58" stroke="#eef2f6" stroke-width="3" opacity="0.8"/>',
         '<path d="M10 44 Q34 52 58 44" fill="none" stroke="#7f8896" stroke-width="2.5"/>']
svg("Knight", "KnightTorsoMale", 68, 66, [
    f'<rect x="4" y="3" width="60" height="60" rx="17" fill="#c8ced8" {S}/>', *plate,
    f'<path d="M24 16 L44 16 L44 28 Q34 38 24 28 Z" fill="#c0303a" {T}/>'],
    [0.5, 0.06], "A breastplate with a crest; the pivot is the hips.")
svg("Knight", "KnightTorsoFemale", 78, 82, [
    f'<path d="M14 44 L6 78 L72 78 L64 44 Z" fill="#9aa3b0" {S}/>',
    '<path d="M10 56 L68 56 M8 67 L70 67" stroke="#6f7886" stroke-width="2" stroke-dasharray="3 3"/>',
    f'<path d="M20 4 Q39 0 58 4 Q64 6 64 18 L64 44 Q39 52 14 44 L14 18 Q14 6 20 4 Z" fill="#c8ced8" {S}/>',
    '<path d="M39 6 L39 44" stroke="#eef2f6" stroke-width="3" opacity="0.8"/>',
    f'<path d="M30 16 L48 16 L48 27 Q39 36 30 27 Z" fill="#c0303a" {T}/>'],
    [0.5, 0.24], "A breastplate over a mail skirt; the pivot is the hips.")
svg("Knight", "KnightArm", 24, 52, [
    f'<rect x="4" y="2" width="16" height="46" rx="7" fill="#c8ced8" {S}/>',
    f'<ellipse cx="12" cy="26" rx="9" ry="6" fill="#9aa3b0" {T}/>',
    '<path d="M8 6 L8 20" stroke="#eef2f6" stroke-width="2.5" stroke-linecap="round"/>'],
    [0.5, 0.9], "An armoured arm with an elbow plate; the pivot is the shoulder.")

def bone(d, w=5):
    """A bone: the ink first, then the white that the tint colours, so joints merge."""
    return [f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{w + 5}" stroke-linecap="round" stroke-linejoin="round"/>',
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>']

# ---- Skeleton: a skull with a jaw, a ribcage, bone arms and legs ----
svg("Skeleton", "SkeletonHead", 72, 70, [
    f'<path d="M8 34 Q6 4 36 3 Q66 4 64 34 Q64 44 56 48 L54 62 Q36 68 18 62 L16 48 Q8 44 8 34 Z" fill="#ffffff" {S}/>',
    '<path d="M14 44 Q20 50 22 46 M58 44 Q52 50 50 46" fill="none" stroke="#000000" stroke-width="2" opacity="0.3"/>'],
    [0.5, 0.04], "A skull with cheekbones and a jaw; the pivot is the neck.")
teeth = [f'<rect x="13" y="29" width="24" height="9" rx="2.5" fill="#ffffff" {T}/>',
         '<path d="M19 29 L19 38 M25 29 L25 38 M31 29 L31 38" stroke="#2a1d14" stroke-width="1.6"/>']
nose_hole = ['<path d="M25 18 L21 25 L29 25 Z" fill="#2a1d14"/>']
svg("Skeleton", "SkeletonFaceLive", 50, 40, [
    '<ellipse cx="13" cy="11" rx="8.5" ry="9" fill="#2a1d14"/>', '<ellipse cx="37" cy="11" rx="8.5" ry="9" fill="#2a1d14"/>',
    '<circle cx="14" cy="11" r="2.8" fill="#ffffff"/>', '<circle cx="36" cy="11" r="2.8" fill="#ffffff"/>',
    *nose_hole, *teeth], [0.5, 0.5], "Deep eye sockets with small bright pupils, a nose hole and a row of teeth.")
svg("Skeleton", "SkeletonFaceDead", 50, 40, [
    '<ellipse cx="13" cy="11" rx="8.5" ry="9" fill="#2a1d14"/>', '<ellipse cx="37" cy="11" rx="8.5" ry="9" fill="#2a1d14"/>',
    '<path d="M9 7 L17 15 M17 7 L9 15 M33 7 L41 15 M41 7 L33 15" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>',
    *nose_hole, f'<rect x="13" y="31" width="24" height="8" rx="2.5" fill="#ffffff" {T}/>',
    '<path d="M19 31 L19 39 M25 31 L25 39 M31 31 L31 39" stroke="#2a1d14" stroke-width="1.6"/>'],
    [0.5, 0.5], "Crossed-out sockets and the jaw dropped.")
ribs = "M8 9 Q32 15 56 9 M32 6 L32 56"
for y in (20, 30, 40):
    ribs += f" M32 {y} Q12 {y - 3} 13 {y + 7} M32 {y} Q52 {y - 3} 51 {y + 7}"
svg("Skeleton", "SkeletonTorso", 64, 66, [
    *bone(ribs, 5),
    f'<path d="M16 54 Q32 66 48 54 Q42 49 32 52 Q22 49 16 54 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.06], "A spine, collar bones, three pairs of ribs and a pelvis; the pivot is the hips.")
svg("Skeleton", "SkeletonArm", 22, 52, [
    *bone("M11 6 L11 44", 5), f'<circle cx="11" cy="6" r="5" fill="#ffffff" {T}/>'],
    [0.5, 0.9], "An arm bone with its shoulder knob; the pivot is the shoulder.")
svg("Skeleton", "SkeletonLeg", 28, 64, [
    *bone("M14 5 L14 50", 6), f'<circle cx="14" cy="5" r="5" fill="#ffffff" {T}/>',
    f'<path d="M3 60 Q3 49 14 49 Q27 49 26 60 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.95], "A leg bone on a bony foot; the pivot is the hip.")

# ---- Witch: a long nose and a wart, a pointed hat whose crown swings, a beard or red hair ----
svg("Witch", "WitchFaceLive", 48, 40, [
    '<path d="M6 3 L17 6 M42 3 L31 6" stroke="#1d1d1d" stroke-width="2.5" stroke-linecap="round"/>',
    *eyes(12, 36, 11, 4.5),
    f'<path d="M21 11 Q26 12 31 25 Q33 31 26 29 Q24 22 21 17 Z" fill="#86b864" {T}/>',
    '<circle cx="33" cy="19" r="2" fill="#5f8a44" stroke="#2a1d14" stroke-width="1"/>',
    '<path d="M10 31 Q24 40 38 31" fill="none" stroke="#3a1d2a" stroke-width="3" stroke-linecap="round"/>',
    '<path d="M29 34 L30 38 L33 33 Z" fill="#ffffff" stroke="#1d1d1d" stroke-width="1"/>'],
    [0.5, 0.5], "Sharp brows, a hooked nose with a wart and a crooked grin.")
svg("Witch", "WitchFaceDead", 48, 40, [
    *crossed(12, 36, 11),
    f'<path d="M21 11 Q26 12 31 25 Q33 31 26 29 Q24 22 21 17 Z" fill="#86b864" {T}/>',
    '<path d="M12 34 L36 34" stroke="#3a1d2a" stroke-width="3" stroke-linecap="round"/>'],
    [0.5, 0.5], "Crossed-out eyes under the long nose.")
svg("Witch", "WitchHatBrim", 100, 22, [
    f'<ellipse cx="50" cy="11" rx="46" ry="8" fill="#ffffff" {S}/>',
    '<ellipse cx="50" cy="9" rx="30" ry="4" fill="#000000" opacity="0.25"/>'],
    [0.5, 0.5], "A hat's wide brim.")
svg("Witch", "WitchHatCrown", 64, 60, [
    f'<path d="M8 58 Q16 40 24 20 Q30 6 50 2 Q38 12 38 24 Q44 44 56 58 Z" fill="#ffffff" {S}/>',
    '<path d="M12 50 Q32 56 53 50 L55 56 Q32 62 10 56 Z" fill="#000000" opacity="0.35"/>',
    f'<rect x="26" y="46" width="12" height="11" rx="1.5" fill="none" stroke="#ffe066" stroke-width="2.5"/>'],
    [0.5, 0.04], "A pointed crown bent at the tip, with a band and a buckle; the pivot is its base.")
svg("Witch", "WitchBeard", 54, 48, [
    f'<path d="M4 6 Q6 2 12 8 Q27 18 42 8 Q48 2 50 6 Q52 30 27 46 Q2 30 4 6 Z" fill="#ffffff" {S}/>',
    '<path d="M18 22 Q20 32 24 36 M34 22 Q32 32 30 36" fill="none" stroke="#000000" stroke-width="2" opacity="0.25"/>'],
    [0.5, 0.9], "A long pointed beard below the mouth; the pivot is its top.")
svg("Witch", "WitchRobe", 74, 80, [
    f'<path d="M20 4 Q37 0 54 4 Q62 6 62 18 L68 76 L6 76 L12 18 Q12 6 20 4 Z" fill="#ffffff" {S}/>',
    '<path d="M24 6 Q37 16 50 6" fill="none" stroke="#2a1d14" stroke-width="2.5" stroke-linecap="round"/>',
    f'<path d="M44 40 Q36 46 40 56 Q32 52 34 44 Q36 38 44 40 Z" fill="#ffe066" {T}/>',
    '<path d="M8 66 L66 66" stroke="#000000" stroke-width="4" opacity="0.25"/>'],
    [0.5, 0.24], "A long robe with a moon on it; the pivot is the hips, the hem hangs below them.")

# ---- Wolf: tall ears, a pale muzzle, yellow eyes, a bushy tail ----
svg("Wolf", "WolfHead", 84, 84, [
    f'<path d="M14 46 L10 2 L40 26 Z" fill="#ffffff" {S}/>',
    f'<path d="M70 46 L74 2 L44 26 Z" fill="#ffffff" {S}/>',
    '<path d="M17 34 L15 14 L30 26 Z M67 34 L69 14 L54 26 Z" fill="#000000" opacity="0.35"/>',
    f'<path d="M14 56 L2 70 L16 68 L12 78 L26 72 Z M70 56 L82 70 L68 68 L72 78 L58 72 Z" fill="#ffffff" {S}/>',
    f'<ellipse cx="42" cy="52" rx="31" ry="29" fill="#ffffff" {S}/>',
    '<path d="M34 26 L42 40 L50 26" fill="none" stroke="#000000" stroke-width="3" opacity="0.25"/>'],
    [0.5, 0.03], "A head with tall pointed ears and cheek tufts; the pivot is the neck.")
svg("Wolf", "WolfFaceLive", 60, 48, [
    '<path d="M6 4 L22 9 M54 4 L38 9" stroke="#1d1d1d" stroke-width="3" stroke-linecap="round"/>',
    '<ellipse cx="15" cy="14" rx="6" ry="5" fill="#ffd23f" stroke="#1d1d1d" stroke-width="2"/>',
    '<ellipse cx="45" cy="14" rx="6" ry="5" fill="#ffd23f" stroke="#1d1d1d" stroke-width="2"/>',
    '<circle cx="15" cy="14" r="2.5" fill="#1d1d1d"/>', '<circle cx="45" cy="14" r="2.5" fill="#1d1d1d"/>',
    f'<path d="M16 24 Q30 16 44 24 Q48 40 30 46 Q12 40 16 24 Z" fill="#eeeae4" {T}/>',
    '<ellipse cx="30" cy="25" rx="7" ry="5" fill="#1d1d1d"/>', '<circle cx="28" cy="23.5" r="1.6" fill="#ffffff"/>',
    '<path d="M20 36 Q25 41 30 36 Q35 41 40 36" fill="none" stroke="#1d1d1d" stroke-width="2.5" stroke-linecap="round"/>',
    '<path d="M22 37 L23.5 42 L25.5 38 Z M38 37 L36.5 42 L34.5 38 Z" fill="#ffffff" stroke="#1d1d1d" stroke-width="1"/>'],
    [0.5, 0.55], "Yellow eyes under a frown, a pale muzzle with a big nose and two fangs.")
svg("Wolf", "WolfFaceDead", 60, 48, [
    *crossed(15, 45, 14),
    f'<path d="M16 24 Q30 16 44 24 Q48 40 30 46 Q12 40 16 24 Z" fill="#eeeae4" {T}/>',
    '<ellipse cx="30" cy="25" rx="7" ry="5" fill="#1d1d1d"/>',
    '<path d="M20 37 L40 37" stroke="#1d1d1d" stroke-width="2.5" stroke-linecap="round"/>',
    f'<path d="M32 37 Q34 46 38 44 Q40 40 37 37 Z" fill="#ee6f88" {T}/>'],
    [0.5, 0.55], "Crossed-out eyes, the tongue out.")
svg("Wolf", "WolfTail", 36, 70, [
    f'<path d="M14 68 Q0 40 10 16 Q16 0 26 6 Q36 18 30 42 Q27 56 24 68 Z" fill="#ffffff" {S}/>',
    '<path d="M12 44 Q18 54 16 64 M20 26 Q26 36 24 48" fill="none" stroke="#000000" stroke-width="2.5" opacity="0.25"/>',
    '<path d="M11 13 Q17 1 26 6 Q29 10 27 16 Q19 10 11 13 Z" fill="#000000" opacity="0.3"/>'],
    [0.5, 0.04], "A bushy tail with a dark tip; the pivot is its root.")

# ---- Pig: a round pink head with small ears, a snout, a curly tail ----
svg("Pig", "PigHead", 80, 70, [
    f'<path d="M16 30 L8 2 L34 16 Z" fill="#ffffff" {S}/>',
    f'<path d="M64 30 L72 2 L46 16 Z" fill="#ffffff" {S}/>',
    '<path d="M16 20 L12 8 L26 16 Z M64 20 L68 8 L54 16 Z" fill="#d05a78" opacity="0.4"/>',
    f'<ellipse cx="40" cy="38" rx="33" ry="30" fill="#ffffff" {S}/>'],
    [0.5, 0.04], "A round head with small pointed ears; the pivot is the neck.")
snout = [f'<ellipse cx="28" cy="26" rx="13" ry="9" fill="#f48aa2" {T}/>',
         '<ellipse cx="23" cy="26" rx="2.6" ry="4" fill="#7a2a3a"/>', '<ellipse cx="33" cy="26" rx="2.6" ry="4" fill="#7a2a3a"/>']
svg("Pig", "PigFaceLive", 56, 46, [
    *eyes(13, 43, 9, 4.5),
    '<ellipse cx="6" cy="22" rx="5" ry="3.5" fill="#e0507a" opacity="0.45"/>', '<ellipse cx="50" cy="22" rx="5" ry="3.5" fill="#e0507a" opacity="0.45"/>',
    *snout,
    '<path d="M18 39 Q28 46 38 39" fill="none" stroke="#8a3b4a" stroke-width="3" stroke-linecap="round"/>'],
    [0.5, 0.5], "Small eyes, blushing cheeks, a big snout and a smile.")
svg("Pig", "PigFaceDead", 56, 46, [
    *crossed(13, 43, 9), *snout,
    '<path d="M18 40 Q23 36 28 40 Q33 44 38 40" fill="none" stroke="#8a3b4a" stroke-width="3" stroke-linecap="round"/>'],
    [0.5, 0.5], "Crossed-out eyes over the snout.")
svg("Pig", "PigTail", 30, 56, [
    *bone("M15 54 Q11 38 16 24 Q26 13 22 7 Q17 2 12 7 Q10 13 17 14", 4)],
    [0.5, 0.04], "A curly tail; the pivot is its root.")

# ---- Alien: a big domed head, huge black eyes, antennae that swing ----
svg("Alien", "AlienHead", 90, 80, [
    f'<path d="M45 78 Q22 74 12 48 Q3 16 28 6 Q45 0 62 6 Q87 16 78 48 Q68 74 45 78 Z" fill="#ffffff" {S}/>',
    '<path d="M28 14 Q45 8 62 14" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.5"/>'],
    [0.5, 0.03], "A wide domed head tapering to the chin; the pivot is the neck.")
alien_eye = "M4 10 Q14 2 28 13 Q27 27 15 25 Q4 21 4 10 Z"
svg("Alien", "AlienFaceLive", 64, 42, [
    f'<path d="{alien_eye}" fill="#1d1d1d"/>',
    f'<path d="{alien_eye}" fill="#1d1d1d" transform="translate(64 0) scale(-1 1)"/>',
    '<ellipse cx="12" cy="11" rx="3.5" ry="2.5" fill="#ffffff"/>', '<ellipse cx="44" cy="11" rx="3.5" ry="2.5" fill="#ffffff"/>',
    '<path d="M25 34 Q32 39 39 34" fill="none" stroke="#1d3a1d" stroke-width="2.5" stroke-linecap="round"/>'],
    [0.5, 0.5], "Huge slanted black eyes and a little smile.")
svg("Alien", "AlienFaceDead", 64, 42, [
    *crossed(16, 48, 15, 7),
    '<path d="M24 35 Q28 31 32 35 Q36 39 40 35" fill="none" stroke="#1d3a1d" stroke-width="2.5" stroke-linecap="round"/>'],
    [0.5, 0.5], "Crossed-out eyes and a wavy mouth.")
svg("Alien", "AlienAntenna", 18, 42, [
    f'<path d="M9 40 L9 12" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>',
    '<path d="M9 40 L9 12" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>',
    f'<circle cx="9" cy="9" r="6.5" fill="#ffffff" {T}/>'],
    [0.5, 0.03], "An antenna with a ball on top; the pivot is its root.")
svg("Alien", "AlienTorso", 68, 66, [
    f'<rect x="4" y="3" width="60" height="60" rx="17" fill="#ffffff" {S}/>',
    '<path d="M22 6 Q34 14 46 6" fill="none" stroke="#2a1d14" stroke-width="2.5" stroke-linecap="round"/>',
    '<rect x="6" y="46" width="56" height="8" fill="#000000" opacity="0.3"/>',
    f'<circle cx="34" cy="28" r="8" fill="#ffe066" {T}/>',
    '<ellipse cx="34" cy="28" rx="14" ry="4" fill="none" stroke="#2a1d14" stroke-width="2"/>'],
    [0.5, 0.06], "A space suit with a belt and a ringed planet; the pivot is the hips.")

# ---- Devil: red with horns, yellow eyes, a goatee, a pointed tail ----
svg("Devil", "DevilHead", 76, 68, [
    f'<path d="M12 28 L0 16 L8 44 Z" fill="#ffffff" {S}/>',
    f'<path d="M64 28 L76 16 L68 44 Z" fill="#ffffff" {S}/>',
    f'<ellipse cx="38" cy="35" rx="29" ry="31" fill="#ffffff" {S}/>'], [0.5, 0.04], "A head with pointed ears; the pivot is the neck.")
svg("Devil", "DevilHorns", 74, 32, [
    f'<path d="M18 30 Q4 18 8 2 Q16 16 30 22 Z" fill="#ffffff" {S}/>',
    f'<path d="M56 30 Q70 18 66 2 Q58 16 44 22 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.1], "Two curved horns.")
devil_eyes = ['<path d="M5 5 L19 10 M43 5 L29 10" stroke="#1d1d1d" stroke-width="3" stroke-linecap="round"/>']
svg("Devil", "DevilFaceLive", 48, 36, [
    *devil_eyes,
    '<ellipse cx="12" cy="14" rx="5" ry="4.5" fill="#ffd23f" stroke="#1d1d1d" stroke-width="2"/>',
    '<ellipse cx="36" cy="14" rx="5" ry="4.5" fill="#ffd23f" stroke="#1d1d1d" stroke-width="2"/>',
    '<ellipse cx="12" cy="14" rx="1.6" ry="3.5" fill="#1d1d1d"/>', '<ellipse cx="36" cy="14" rx="1.6" ry="3.5" fill="#1d1d1d"/>',
    '<path d="M11 24 Q24 33 37 22" fill="#5a1010" stroke="#1d1d1d" stroke-width="2.5" stroke-linejoin="round"/>',
    '<path d="M15 25 L17 30 L19 26 Z M30 26 L32 30 L33 24.5 Z" fill="#ffffff" stroke="#1d1d1d" stroke-width="1"/>'],
    [0.5, 0.5], "Yellow eyes with slit pupils under slanted brows and a sly grin with fangs.")
svg("Devil", "DevilFaceDead", 48, 36, [
    *crossed(12, 36, 14),
    '<path d="M14 28 Q24 24 34 28" fill="none" stroke="#1d1d1d" stroke-width="3" stroke-linecap="round"/>'],
    [0.5, 0.5], "Crossed-out eyes and a sulk.")
svg("Devil", "DevilGoatee", 24, 26, [
    f'<path d="M4 4 Q12 8 20 4 Q20 16 12 24 Q4 16 4 4 Z" fill="#ffffff" {S}/>'],
    [0.5, 0.9], "A pointed goatee; the pivot is its top.")
svg("Devil", "DevilTail", 34, 74, [
    *bone("M10 72 Q2 46 14 30 Q24 18 20 10", 4),
    f'<path d="M20 1 L31 12 L22 12 L18 21 L11 9 Z" fill="#ffffff" {S}/>'],
    [0.3, 0.03], "A thin tail ending in an arrowhead; the pivot is its root.")

# ---- Angel: golden curls, a halo that floats level, wings that flap ----
svg("Angel", "AngelCurls", 72, 40, [
    "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" {S}/>' for x, y, r in
            ((10, 30, 8), (14, 17, 9), (26, 9, 9), (40, 7, 9), (54, 10, 9), (62, 21, 8), (64, 32, 7), (36, 16, 9)))],
    [0.5, 0.2], "Golden curls.")
svg("Angel", "AngelHalo", 54, 20, [
    f'<ellipse cx="27" cy="10" rx="23" ry="6" fill="none" stroke="{INK}" stroke-width="8"/>',
    '<ellipse cx="27" cy="10" rx="23" ry="6" fill="none" stroke="#ffffff" stroke-width="4"/>'],
    [0.5, 0.5], "A halo.")
svg("Angel", "AngelWing", 58, 72, [
    f'<path d="M54 18 Q32 0 6 6 Q1 20 8 30 Q3 42 12 50 Q10 62 24 68 Q38 62 44 50 Q56 38 54 18 Z" fill="#ffffff" {S}/>',
    '<path d="M46 22 Q28 20 10 28 M44 34 Q30 38 14 48 M42 46 Q34 54 26 64" fill="none" stroke="#2a1d14" stroke-width="2" stroke-linecap="round" opacity="0.45"/>'],
    [0.92, 0.76], "A feathered wing, the left one; the pivot is its root on the back.")

# ---- Monkey: round side ears, a peach face, a long curling tail ----
svg("Monkey", "MonkeyHead", 92, 70, [
    f'<circle cx="12" cy="34" r="11" fill="#ffffff" {S}/>',
    f'<circle cx="80" cy="34" r="11" fill="#ffffff" {S}/>',
    f'<ellipse cx="46" cy="36" rx="32" ry="31" fill="#ffffff" {S}/>',
    '<path d="M38 8 Q42 2 46 8 Q50 2 54 8" fill="none" stroke="#000000" stroke-width="2.5" opacity="0.3"/>'],
    [0.5, 0.04], "A round head with round ears at its sides; the pivot is the neck.")
monkey_face = [
    '<circle cx="12" cy="24" r="6" fill="#f0c8a0"/>', '<circle cx="80" cy="24" r="6" fill="#f0c8a0"/>',
    f'<path d="M46 12 Q38 2 28 6 Q18 12 23 26 Q17 40 30 47 Q46 53 62 47 Q75 40 69 26 Q74 12 64 6 Q54 2 46 12 Z" fill="#f0c8a0" {T}/>',
    '<circle cx="43" cy="29" r="1.8" fill="#2a1d14"/>', '<circle cx="49" cy="29" r="1.8" fill="#2a1d14"/>']
svg("Monkey", "MonkeyFaceLive", 92, 52, [
    *monkey_face, *eyes(36, 56, 18, 4.5),
    '<path d="M32 36 Q46 48 60 36" fill="#7a2a2a" stroke="#2a1d14" stroke-width="2.5" stroke-linejoin="round"/>'],
    [0.5, 0.5], "Inner ears and a peach face: eyes, nostrils and a wide grin.")
svg("Monkey", "MonkeyFaceDead", 92, 52, [
    *monkey_face, *crossed(36, 56, 18),
    '<path d="M34 40 Q46 34 58 40" fill="none" stroke="#2a1d14" stroke-width="3" stroke-linecap="round"/>'],
    [0.5, 0.5], "Crossed-out eyes and a frown.")
svg("Monkey", "MonkeyTail", 40, 82, [
    *bone("M20 80 Q6 58 20 42 Q34 26 24 12 Q18 3 10 9 Q6 15 14 17", 5)],
    [0.5, 0.03], "A long tail curling at its end; the pivot is its root.")
print("ok")
