#!/usr/bin/env python3
"""Writes the game's music loop, assets/Game/Audio/GameLoop.ogg: four bars of a soft plucked
tune over C, A minor, F and G at 120 beats a minute, 44.1 kHz mono. Every note dies out inside
the loop, so it repeats without a click. Run from the repository root; needs sox (with its Ogg
Vorbis format) to encode.

44.1 kHz, the mixer's own rate: the sound library could not convert 11 or 22 kHz mono WAV to a
real device's format. Ogg Vorbis keeps the browser download small (about 25 KB)."""
import math
import os
import struct
import subprocess
import tempfile
import wave

RATE = 44100
BEAT = 0.5  # seconds, 120 bpm
BARS = 4
LENGTH = int(RATE * BEAT * 4 * BARS)


def freq(semitone):  # semitones from A4
    return 440.0 * 2 ** (semitone / 12)


C4, D4, E4, F4, G4, A4, B4, C5, D5, E5 = -9, -7, -5, -4, -2, 0, 2, 3, 5, 7
CHORDS = [(-21, [C4, E4, G4]), (-24, [A4 - 12, C4, E4]), (-28, [F4 - 12, A4 - 12, C4]), (-26, [G4 - 12, B4 - 12, D4])]
# (beat, semitone, beats) for each bar's melody
MELODY = [
    [(0, E5, 1), (1, D5, 0.5), (1.5, C5, 0.5), (2, G4, 1), (3, C5, 1)],
    [(0, C5, 1), (1, B4, 0.5), (1.5, A4, 0.5), (2, E4, 1.5), (3.5, A4, 0.5)],
    [(0, A4, 1), (1, C5, 1), (2, F4, 1), (3, A4, 1)],
    [(0, B4, 1), (1, D5, 0.5), (1.5, B4, 0.5), (2, G4, 1.5), (3.5, D5, 0.5)],
]

samples = [0.0] * LENGTH


def pluck(start, semitone, seconds, volume, decay):
    f = freq(semitone)
    first = int(start * RATE)
    count = min(int(seconds * RATE), LENGTH - first)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / 0.008) * math.exp(-t * decay)
        fade = min(1.0, (count - i) / (0.02 * RATE))  # ends at silence before the next note
        value = math.sin(2 * math.pi * f * t) + 0.25 * math.sin(4 * math.pi * f * t)
        samples[first + i] += volume * envelope * fade * value


for bar in range(BARS):
    bar_start = bar * 4 * BEAT
    bass, chord = CHORDS[bar]
    for beat in (0, 2):
        pluck(bar_start + beat * BEAT, bass, 2 * BEAT * 0.95, 0.30, 2.5)
    for beat in (1, 3):
        for k, note in enumerate(chord):
            pluck(bar_start + beat * BEAT + k * 0.012, note, BEAT * 0.9, 0.10, 5)
    for beat, note, beats in MELODY[bar]:
        pluck(bar_start + beat * BEAT, note, beats * BEAT * 0.95, 0.22, 3)

peak = max(abs(s) for s in samples) or 1.0
with tempfile.TemporaryDirectory() as folder:
    pcm = os.path.join(folder, "GameLoop.wav")
    with wave.open(pcm, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s / peak * 0.7 * 32767)) for s in samples))
    subprocess.run(["sox", pcm, "-C", "4", "assets/Game/Audio/GameLoop.ogg"], check=True)
