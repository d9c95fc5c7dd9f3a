#!/usr/bin/env python3
"""Writes the game's music loops, one per level style, into assets/Game/Audio/:

  GameLoop   sunny meadow: a soft plucked tune over C, A minor, F and G at 120 beats a minute
  GameLoop2  sunset desert: a lazy tune in D minor with a raised sixth at 96 beats a minute
  GameLoop3  snowy mountains: music-box bells over F, D minor, B flat and C at 88 beats a minute
  GameLoop4  night city: a quiet walking bass and soft keys over A minor 7 chords at 84 beats

Four bars each, 44.1 kHz mono. Every note dies out inside the loop, so it repeats without a
click. Run from the repository root (optionally naming the loops to write); needs sox (with its
Ogg Vorbis format) to encode.

44.1 kHz, the mixer's own rate: the sound library could not convert 11 or 22 kHz mono WAV to a
real device's format. Ogg Vorbis keeps the browser download small (about 25 KB a loop)."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
BARS = 4

# Semitones from A4.
C3, D3, E3, F3, G3, A3, B3 = -21, -19, -17, -16, -14, -12, -10
C4, D4, E4, F4, G4, A4, B4, C5, D5, E5 = -9, -7, -5, -4, -2, 0, 2, 3, 5, 7
Bb3, Bb4, F5, G5, A5 = -11, 1, 8, 10, 12


def freq(semitone):
    return 440.0 * 2 ** (semitone / 12)


class Loop:
    def __init__(self, beat):
        self.beat = beat
        self.length = int(RATE * beat * 4 * BARS)
        self.samples = [0.0] * self.length

    def note(self, start, semitone, seconds, volume, decay, harmonics=((1, 1.0), (2, 0.25)), attack=0.008):
        f = freq(semitone)
        first = int(start * RATE)
        count = min(int(seconds * RATE), self.length - first)
        out = self.samples
        for i in range(count):
            t = i / RATE
            envelope = min(1.0, t / attack) * math.exp(-t * decay)
            fade = min(1.0, (count - i) / (0.02 * RATE))  # ends at silence before the next note
            value = sum(a * math.sin(2 * math.pi * f * k * t) for k, a in harmonics)
            out[first + i] += volume * envelope * fade * value

    def write(self, name, level=0.7):
        peak = max(abs(s) for s in self.samples) or 1.0
        with tempfile.TemporaryDirectory() as folder:
            pcm = os.path.join(folder, name + ".wav")
            with wave.open(pcm, "wb") as out:
                out.setnchannels(1)
                out.setsampwidth(2)
                out.setframerate(RATE)
                out.writeframes(b"".join(struct.pack("<h", int(s / peak * level * 32767)) for s in self.samples))
            subprocess.run(["sox", pcm, "-C", "4", os.path.join("assets/Game/Audio", name + ".ogg")], check=True)


def meadow():
    beat = 0.5  # 120 bpm
    chords = [(-21, [C4, E4, G4]), (-24, [A4 - 12, C4, E4]), (-28, [F4 - 12, A4 - 12, C4]),
              (-26, [G4 - 12, B4 - 12, D4])]
    # (beat, semitone, beats) for each bar's melody
    melody = [
        [(0, E5, 1), (1, D5, 0.5), (1.5, C5, 0.5), (2, G4, 1), (3, C5, 1)],
        [(0, C5, 1), (1, B4, 0.5), (1.5, A4, 0.5), (2, E4, 1.5), (3.5, A4, 0.5)],
        [(0, A4, 1), (1, C5, 1), (2, F4, 1), (3, A4, 1)],
        [(0, B4, 1), (1, D5, 0.5), (1.5, B4, 0.5), (2, G4, 1.5), (3.5, D5, 0.5)],
    ]
    loop = Loop(beat)
    for bar in range(BARS):
        bar_start = bar * 4 * beat
        bass, chord = chords[bar]
        for b in (0, 2):
            loop.note(bar_start + b * beat, bass, 2 * beat * 0.95, 0.30, 2.5)
        for b in (1, 3):
            for k, n in enumerate(chord):
                loop.note(bar_start + b * beat + k * 0.012, n, beat * 0.9, 0.10, 5)
        for b, n, beats in melody[bar]:
            loop.note(bar_start + b * beat, n, beats * beat * 0.95, 0.22, 3)
    return loop


def desert():
    beat = 0.625  # 96 bpm, a slow sway
    # D minor and its neighbours; the B natural (raised sixth) gives the dry, warm colour.
    chords = [(D3, [D4, F4, A4]), (C3, [C4, E4, G4]), (Bb3 - 12, [Bb3, D4, F4]), (A3 - 12, [A3, C4 + 1, E4])]
    melody = [
        [(0, A4, 1.5), (1.5, B4, 0.5), (2, A4, 0.5), (2.5, F4, 0.5), (3, D4, 1)],
        [(0, E4, 1), (1, G4, 1), (2, F4, 0.5), (2.5, E4, 0.5), (3, C4, 1)],
        [(0, D4, 1), (1, F4, 0.5), (1.5, G4, 0.5), (2, A4, 1.5), (3.5, Bb4, 0.5)],
        [(0, A4, 2), (2, C4 + 1, 0.5), (2.5, E4, 0.5), (3, A3, 1)],
    ]
    loop = Loop(beat)
    warm = ((1, 1.0), (2, 0.4), (3, 0.15))
    for bar in range(BARS):
        bar_start = bar * 4 * beat
        bass, chord = chords[bar]
        loop.note(bar_start, bass, 2.5 * beat, 0.32, 1.6)
        loop.note(bar_start + 2.5 * beat, bass + 7, 1.4 * beat, 0.22, 2.2)
        for b in (1, 2, 3):
            for k, n in enumerate(chord):
                loop.note(bar_start + b * beat + k * 0.02, n, beat * 0.85, 0.07, 4, warm)
        for b, n, beats in melody[bar]:
            loop.note(bar_start + b * beat, n, beats * beat * 0.95, 0.22, 2, warm, attack=0.02)
    return loop


def snow():
    beat = 60 / 88
    chords = [(F3 - 12, [F4, A4, C5]), (D3 - 12, [D4, F4, A4]), (Bb3 - 12, [Bb3, D4, F4]), (C3, [C4, E4, G4])]
    melody = [
        [(0, C5, 0.5), (0.5, A4, 0.5), (1, F5, 1), (2, E5, 0.5), (2.5, C5, 0.5), (3, A4, 1)],
        [(0, D5, 0.5), (0.5, F5, 0.5), (1, A5, 1), (2, G5, 0.5), (2.5, F5, 0.5), (3, D5, 1)],
        [(0, D5, 0.5), (0.5, Bb4, 0.5), (1, F5, 1), (2, D5, 0.5), (2.5, C5, 0.5), (3, Bb4, 1)],
        [(0, C5, 0.5), (0.5, E5, 0.5), (1, G5, 1.5), (2.5, E5, 0.5), (3, C5, 1)],
    ]
    loop = Loop(beat)
    bell = ((1, 1.0), (2.76, 0.18), (5.4, 0.06))  # a small music box's inharmonic partials
    for bar in range(BARS):
        bar_start = bar * 4 * beat
        bass, chord = chords[bar]
        loop.note(bar_start, bass, 4 * beat * 0.97, 0.26, 0.9, ((1, 1.0), (2, 0.15)), attack=0.05)
        for b in (0, 1, 2, 3):
            n = chord[[0, 1, 2, 1][b]]
            loop.note(bar_start + (b + 0.5) * beat, n, beat * 0.9, 0.06, 3, bell)
        for b, n, beats in melody[bar]:
            loop.note(bar_start + b * beat, n, beats * beat * 0.97 + 0.3 * beat, 0.2, 2.2, bell, attack=0.003)
    return loop


def night():
    beat = 60 / 84
    # Am7, Fmaj7, Dm7, E7: soft keys on the off-beats over a walking bass.
    chords = [[A3, C4, E4, G4], [A3, C4, E4, F4], [A3, C4, D4, F4], [G3 + 1, B3, D4, E4]]
    bass = [[A3 - 12, C3, E3, G3], [F3 - 12, A3 - 12, C3, E3], [D3, F3, A3 - 12, C3], [E3, G3 + 1, B3 - 12, D3]]
    melody = [
        [(0.5, E5, 1), (2, D5, 0.5), (2.5, C5, 1.5)],
        [(0.5, A4, 1), (2, C5, 0.5), (2.5, E5, 1.5)],
        [(0.5, F5, 0.5), (1, E5, 0.5), (1.5, D5, 1), (3, A4, 1)],
        [(0.5, B4, 1), (2, G4 + 1, 0.5), (2.5, E4, 1.5)],
    ]
    loop = Loop(beat)
    keys = ((1, 1.0), (2, 0.3), (4, 0.05))
    for bar in range(BARS):
        bar_start = bar * 4 * beat
        for b, n in enumerate(bass[bar]):
            loop.note(bar_start + b * beat, n, beat * 0.9, 0.3, 3, ((1, 1.0), (2, 0.3)), attack=0.015)
        for b in (1, 3):
            for k, n in enumerate(chords[bar]):
                loop.note(bar_start + b * beat + k * 0.015, n, beat * 0.8, 0.06, 3.5, keys, attack=0.01)
        for b, n, beats in melody[bar]:
            loop.note(bar_start + b * beat, n, beats * beat * 0.95, 0.17, 1.8, keys, attack=0.02)
    return loop


LOOPS = {"GameLoop": meadow, "GameLoop2": desert, "GameLoop3": snow, "GameLoop4": night}

if __name__ == "__main__":
    for name in sys.argv[1:] or LOOPS:
        LOOPS[name]().write(name)
