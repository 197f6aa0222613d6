#!/usr/bin/env python3
"""Synthesises the game's short interface sounds as 16-bit mono PCM WAV files.

Usage: make-sounds.py [OUTPUT_DIR]   (default: assets/Sounds of this repository)

Only the standard library is used, and the output is the same on every run, so the files can be
regenerated and compared byte for byte.
"""

import math
import pathlib
import struct
import sys
import wave

RATE = 44100
PEAK = 0.6  # of full scale, leaves headroom when sounds overlap


def envelope(t, length, attack=0.005, release=0.04):
    """Linear attack, then an exponential fall that reaches silence exactly at the end."""
    if t < attack:
        return t / attack
    fall = math.exp(-3.0 * (t - attack) / max(length - attack, 1e-6))
    tail = min(1.0, (length - t) / release) if release > 0 else 1.0
    return fall * max(tail, 0.0)


def tone(freq_start, freq_end, length, harmonics=(1.0,), square=False):
    """A sweep from freq_start to freq_end with the given harmonic weights."""
    samples = []
    phase = 0.0
    count = int(RATE * length)
    for i in range(count):
        t = i / RATE
        freq = freq_start + (freq_end - freq_start) * (i / count)
        phase += 2.0 * math.pi * freq / RATE
        value = 0.0
        for n, weight in enumerate(harmonics, start=1):
            wave_value = math.sin(n * phase)
            if square:
                wave_value = math.copysign(min(1.0, abs(wave_value) * 4.0), wave_value)
            value += weight * wave_value
        value /= sum(abs(w) for w in harmonics)
        samples.append(value * envelope(t, length))
    return samples


def sequence(*notes):
    """Notes (frequency in Hz, length in s) one after another."""
    out = []
    for freq, length in notes:
        out.extend(tone(freq, freq, length, harmonics=(1.0, 0.35, 0.15)))
    return out


def click(length=0.035):
    """A damped high blip: the sound of any pressed control."""
    out = []
    for i in range(int(RATE * length)):
        t = i / RATE
        out.append(math.sin(2.0 * math.pi * 1800.0 * t) * math.exp(-t / 0.006))
    return out


def noise(length, decay, seed=1, smoothing=0.0):
    """White noise from a fixed-seed generator (the same on every run) under an exponential fall
    with time constant `decay`; `smoothing` (0..1) low-passes it for duller sounds."""
    out, state, last = [], seed, 0.0
    for i in range(int(RATE * length)):
        state = (1103515245 * state + 12345) % 2**31
        white = state / 2**30 - 1.0
        last = smoothing * last + (1.0 - smoothing) * white
        out.append(last * math.exp(-(i / RATE) / decay))
    return out


def mix(*parts):
    """Layers sounds that start together, each as (weight, samples)."""
    out = [0.0] * max(len(samples) for _, samples in parts)
    for weight, samples in parts:
        for i, value in enumerate(samples):
            out[i] += weight * value
    return out


SOUNDS = {
    "ButtonPositive": lambda: sequence((659.25, 0.07), (987.77, 0.10)),
    "ButtonNegative": lambda: tone(440.0, 260.0, 0.16, harmonics=(1.0, 0.5)),
    "AutoButton": click,
    "UpgradeButton": lambda: sequence((523.25, 0.07), (659.25, 0.07), (783.99, 0.07), (1046.5, 0.14)),
    "Talk": lambda: tone(820.0, 760.0, 0.05, square=True),
    "NewRecord": lambda: sequence((523.25, 0.10), (659.25, 0.10), (783.99, 0.10), (1046.5, 0.30)),
    "PrizeBoxKeyUnlocked": lambda: tone(1318.5, 1318.5, 0.6, harmonics=(1.0, 0.0, 0.5, 0.0, 0.25)),
    # Play: a prisoner freed, a blow landing, a running footstep, a guard raising the alarm, a key
    # taken, a door swinging open.
    "PrisonerFreed": lambda: sequence((783.99, 0.06), (1046.5, 0.06), (1318.5, 0.16)),
    "Hit": lambda: mix((0.7, tone(190.0, 55.0, 0.14, harmonics=(1.0, 0.3))), (0.5, noise(0.08, 0.015, seed=7))),
    "Footstep": lambda: noise(0.06, 0.012, seed=3, smoothing=0.85),
    "GuardAlert": lambda: tone(660.0, 1180.0, 0.09, square=True) + tone(1180.0, 1180.0, 0.14, square=True),
    "KeyPickup": lambda: sequence((1567.98, 0.05), (2093.0, 0.14)),
    "DoorOpen": lambda: mix((0.6, tone(240.0, 170.0, 0.35, square=True)), (0.4, noise(0.3, 0.1, seed=11, smoothing=0.6))),
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * PEAK * 32767))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    default = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Sounds"
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    target.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(target / f"{name}.wav", make())
        print(f"{target / name}.wav")


if __name__ == "__main__":
    main()
