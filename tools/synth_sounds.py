#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Sounds/ (mono, 22050 Hz, 16-bit WAV).

Standard library only, and deterministic: running it twice writes the same bytes.
Usage: tools/synth_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note(name):
    """'A4' -> frequency in Hz (equal temperament, A4 = 440)."""
    names = {'C': -9, 'C#': -8, 'D': -7, 'D#': -6, 'E': -5, 'F': -4, 'F#': -3, 'G': -2, 'G#': -1, 'A': 0,
             'A#': 1, 'B': 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, sound, at):
    start = int(at * RATE)
    if len(buf) < start + len(sound):
        buf.extend([0.0] * (start + len(sound) - len(buf)))
    for i, s in enumerate(sound):
        buf[start + i] += s


def tone(freq, seconds, attack=0.005, decay=8.0, harmonics=(1.0,), vibrato=0.0):
    """A struck tone: quick attack, exponential decay, a few harmonics."""
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5 * t))
        v = sum(a * math.sin(2 * math.pi * f * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(env * v)
    fade = min(n, int(0.01 * RATE))  # no click at the end
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return out


def noise(seconds, rng, decay=20.0, lowpass=0.5):
    out, prev = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        prev = prev + lowpass * (rng.uniform(-1, 1) - prev)
        out.append(prev * math.exp(-decay * t))
    return out


def drum(freq, seconds, rng, level=1.0):
    """A tom: a pitch-dropping sine plus a little noise."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = freq * (1 + 0.6 * math.exp(-30 * t))
        out.append(math.sin(2 * math.pi * f * t) * math.exp(-14 * t))
    mix_into(out, [s * 0.3 for s in noise(seconds, rng, decay=40)], 0)
    return [s * level for s in out]


def normalise(buf, peak):
    top = max(1e-9, max(abs(s) for s in buf))
    return [s * peak / top for s in buf]


def write(folder, name, buf):
    path = os.path.join(folder, name + '.wav')
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, s)) * 32767)) for s in buf))
    print(f'{path}: {len(buf) / RATE:.3f} s')


def button_press():
    return normalise(tone(1046.5, 0.09, attack=0.002, decay=45, harmonics=(1.0, 0.25)), 0.7)


def coin_collect():
    buf = silence(0.35)
    mix_into(buf, tone(note('B5'), 0.1, decay=20, harmonics=(1.0, 0.3, 0.1)), 0)
    mix_into(buf, tone(note('E6'), 0.27, decay=12, harmonics=(1.0, 0.3, 0.1)), 0.07)
    return normalise(buf, 0.8)


def drum_start(rng):
    # A roll that speeds up and swells over 1.6 s.
    buf = silence(1.7)
    t, gap = 0.0, 0.16
    while t < 1.55:
        level = 0.35 + 0.65 * (t / 1.55)
        mix_into(buf, drum(150 + 30 * (int(t * 20) % 2), 0.2, rng, level), t)
        t += gap
        gap = max(0.045, gap * 0.9)
    return normalise(buf, 0.85)


def drum_end(rng):
    buf = silence(1.3)
    mix_into(buf, drum(110, 0.5, rng, 1.0), 0)
    crash = noise(1.25, rng, decay=3.5, lowpass=0.9)
    mix_into(buf, [s * 0.5 for s in crash], 0)
    mix_into(buf, tone(note('C5'), 1.2, decay=3, harmonics=(0.4, 0.2, 0.1)), 0)
    mix_into(buf, tone(note('G5'), 1.2, decay=3, harmonics=(0.3, 0.1)), 0)
    return normalise(buf, 0.85)


def level_fail():
    buf = silence(1.5)
    for i, (n, length) in enumerate((('G4', 0.3), ('F#4', 0.3), ('F4', 0.3), ('E4', 0.8))):
        mix_into(buf, tone(note(n), length, attack=0.02, decay=2.5, harmonics=(1.0, 0.0, 0.3, 0.0, 0.1), vibrato=0.004),
                 i * 0.28)
    return normalise(buf, 0.75)


def positive():
    buf = silence(0.9)
    for i, n in enumerate(('C5', 'E5', 'G5', 'C6')):
        mix_into(buf, tone(note(n), 0.45, decay=6, harmonics=(1.0, 0.35, 0.12)), i * 0.09)
    return normalise(buf, 0.8)


def background_music(rng):
    # Eight bars of a calm sea tune: soft pad chords, a plucked melody and a light wash, 120 bpm.
    beat = 0.5
    bars = [('C4', 'E4', 'G4'), ('A3', 'C4', 'E4'), ('F3', 'A3', 'C4'), ('G3', 'B3', 'D4')] * 2
    melody = ['E5', 'G5', 'A5', 'G5', 'E5', 'D5', 'C5', 'D5', 'C5', 'E5', 'A4', 'C5', 'D5', 'B4', 'G4', 'B4',
              'E5', 'G5', 'A5', 'C6', 'A5', 'G5', 'E5', 'G5', 'F5', 'E5', 'C5', 'A4', 'B4', 'D5', 'G5', 'D5']
    length = len(bars) * 4 * beat
    buf = silence(length + 1.0)
    for b, chord in enumerate(bars):
        for n in chord:
            mix_into(buf, tone(note(n), 4 * beat + 0.3, attack=0.25, decay=0.6, harmonics=(0.5, 0.15)), b * 4 * beat)
        mix_into(buf, tone(note(chord[0]) / 2, 4 * beat, attack=0.02, decay=1.5, harmonics=(0.6, 0.2)), b * 4 * beat)
    for i, n in enumerate(melody):
        mix_into(buf, tone(note(n), 0.9, attack=0.004, decay=5, harmonics=(0.5, 0.2, 0.05)), i * 2 * beat / 2)
    for b in range(len(bars) * 2):
        mix_into(buf, [s * 0.08 for s in noise(0.6, rng, decay=6, lowpass=0.15)], b * 2 * beat)
    # Fold the tail back onto the start so the loop has no seam.
    n = int(length * RATE)
    for i in range(n, len(buf)):
        buf[i - n] += buf[i]
    return normalise(buf[:n], 0.5)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'assets', 'Sounds')
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(7)
    write(folder, 'ButtonPress', button_press())
    write(folder, 'CoinCollect', coin_collect())
    write(folder, 'DrumStart', drum_start(rng))
    write(folder, 'DrumEnd', drum_end(rng))
    write(folder, 'LevelFail', level_fail())
    write(folder, 'Positive', positive())
    write(folder, 'BackgroundMusic', background_music(rng))


if __name__ == '__main__':
    main()
