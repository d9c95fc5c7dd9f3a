# Writes the SVG parts of the human rig.
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rigkit import ASSETS, svg as write_svg
out = f"{ASSETS}/Game/Sprites/Characters/Human"
S = 'stroke="#2a1d14" stroke-width="3" stroke-linejoin="round"'
def svg(name, w, h, body, pivot, comment):
    write_svg(out, name, w, h, body, pivot, comment)
# White where the renderer's colour tints it (skin, clothes, hair); fixed colours stay as drawn.
svg("HumanLeg", 28, 64, [
    f'<rect x="5" y="2" width="18" height="50" rx="8" fill="#ffffff" {S}/>',
    f'<path d="M3 60 Q3 48 14 48 Q27 48 26 60 Z" fill="#3a2a20" {S}/>'], [0.5, 0.95], "A leg with its shoe; the pivot is the hip.")
svg("HumanTorsoMale", 68, 66, [
    f'<rect x="4" y="3" width="60" height="60" rx="17" fill="#ffffff" {S}/>',
    '<path d="M22 6 Q34 18 46 6" fill="none" stroke="#2a1d14" stroke-width="2.5" stroke-linecap="round"/>',
    '<rect x="6" y="48" width="56" height="8" fill="#000000" opacity="0.18"/>'], [0.5, 0.06], "A shirt; the pivot is the hips.")
svg("HumanTorsoFemale", 78, 82, [
    f'<path d="M20 4 Q39 0 58 4 Q64 6 64 18 L64 40 Q70 60 75 78 L3 78 Q8 60 14 40 L14 18 Q14 6 20 4 Z" fill="#ffffff" {S}/>',
    '<path d="M26 6 Q39 18 52 6" fill="none" stroke="#2a1d14" stroke-width="2.5" stroke-linecap="round"/>',
    '<path d="M15 42 Q39 48 63 42" fill="none" stroke="#2a1d14" stroke-width="2" opacity="0.5"/>'], [0.5, 0.24], "A dress; the pivot is the hips, the skirt hangs below them.")
svg("HumanArm", 22, 52, [
    f'<rect x="4" y="2" width="14" height="46" rx="7" fill="#ffffff" {S}/>'], [0.5, 0.9], "A sleeve; the pivot is the shoulder.")
svg("HumanHand", 22, 22, [
    f'<circle cx="11" cy="11" r="8" fill="#ffffff" {S}/>'], [0.5, 0.5], "A hand: the wear anchor of a look.")
svg("HumanHead", 72, 66, [
    f'<ellipse cx="8" cy="36" rx="6" ry="8" fill="#ffffff" {S}/>',
    f'<ellipse cx="64" cy="36" rx="6" ry="8" fill="#ffffff" {S}/>',
    f'<ellipse cx="36" cy="33" rx="29" ry="30" fill="#ffffff" {S}/>'], [0.5, 0.04], "A head with ears; the pivot is the neck.")
svg("HumanFaceLive", 46, 30, [
    '<circle cx="12" cy="10" r="5" fill="#1d1d1d"/>', '<circle cx="34" cy="10" r="5" fill="#1d1d1d"/>',
    '<circle cx="13.5" cy="8.5" r="1.6" fill="#ffffff"/>', '<circle cx="35.5" cy="8.5" r="1.6" fill="#ffffff"/>',
    '<circle cx="5" cy="19" r="4" fill="#ff6f7f" opacity="0.35"/>', '<circle cx="41" cy="19" r="4" fill="#ff6f7f" opacity="0.35"/>',
    '<path d="M15 20 Q23 28 31 20" fill="none" stroke="#8a3b2a" stroke-width="3" stroke-linecap="round"/>'], [0.5, 0.5], "Eyes and a smile.")
svg("HumanFaceDead", 46, 30, [
    '<path d="M7 5 L17 15 M17 5 L7 15 M29 5 L39 15 M39 5 L29 15" stroke="#1d1d1d" stroke-width="3.5" stroke-linecap="round"/>',
    '<path d="M14 24 Q18 20 23 24 Q28 28 32 24" fill="none" stroke="#5a3b3a" stroke-width="3" stroke-linecap="round"/>'], [0.5, 0.5], "Crossed-out eyes and a wavy mouth.")
svg("HumanHairMale", 70, 36, [
    f'<path d="M4 32 Q6 4 36 3 Q64 4 66 30 Q54 18 40 22 Q30 14 22 22 Q12 20 4 32 Z" fill="#ffffff" {S}/>'], [0.5, 0.2], "Short hair.")
svg("HumanHairFemale", 82, 78, [
    f'<path d="M8 74 Q0 40 12 18 Q24 2 41 2 Q58 2 70 18 Q82 40 74 74 Q66 66 64 50 Q62 30 56 24 Q44 30 30 24 Q24 18 20 28 Q16 44 18 60 Q14 70 8 74 Z" fill="#ffffff" {S}/>'], [0.5, 0.62], "Long hair framing the face.")
svg("HumanCap", 74, 34, [
    f'<path d="M10 28 Q10 2 40 2 Q64 2 64 28 Z" fill="#ffffff" {S}/>',
    f'<path d="M40 26 L72 26 Q72 32 60 32 L40 32 Z" fill="#ffffff" {S}/>',
    '<circle cx="37" cy="4" r="3" fill="#2a1d14"/>'], [0.4, 0.1], "A cap with its peak to the front.")
svg("HumanPartyHat", 40, 50, [
    f'<path d="M6 46 L20 8 L34 46 Z" fill="#ffffff" {S}/>',
    '<path d="M11 33 L29 33 M15 22 L25 22" stroke="#2a1d14" stroke-width="2.5" opacity="0.6"/>',
    f'<circle cx="20" cy="7" r="5" fill="#ffe066" {S}/>'], [0.5, 0.06], "A party hat.")
svg("HumanBow", 46, 28, [
    f'<path d="M23 14 L4 3 Q0 14 4 25 Z" fill="#ffffff" {S}/>',
    f'<path d="M23 14 L42 3 Q46 14 42 25 Z" fill="#ffffff" {S}/>',
    f'<circle cx="23" cy="14" r="5" fill="#ffffff" {S}/>'], [0.5, 0.5], "A hair bow.")
svg("HumanHeart", 30, 28, [
    '<path d="M15 26 Q2 16 2 9 Q2 2 9 2 Q13 2 15 6 Q17 2 21 2 Q28 2 28 9 Q28 16 15 26 Z" fill="#ee4a6e" stroke="#7a1d2e" stroke-width="2.5" stroke-linejoin="round"/>'], [0.5, 0.5], "A heart for love.")
svg("HumanTear", 12, 16, [
    '<path d="M6 1 Q11 9 10 11 Q9 15 6 15 Q3 15 2 11 Q1 9 6 1 Z" fill="#7fc8ff" stroke="#2a5d8a" stroke-width="1.5"/>'], [0.5, 0.5], "A tear.")
print("ok")
